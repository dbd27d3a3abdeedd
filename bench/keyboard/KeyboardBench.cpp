// The keyboard layout's costs on the demo shop's data: Keyvane writing the
// legend sheet as PDF, whole process from start to exit; opening the keyboard
// view through the model library; and putting a function on all 120 keys.
// Prints the median times against the targets; it never fails the build.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "keyboard_layout/KeyboardSession.h"
#include "keyboard_layout/tests/KeyvaneRun.h"

namespace {

constexpr int CODE_CLERK = 19;
constexpr int CODE_VOID = 44;

// The demo shop in a folder laid out as the main tool's working folder.
bool MakeDemoFolder(const std::string& folder) {
  std::filesystem::create_directory(folder + "/Data");
  std::filesystem::create_directory(folder + "/Cap");
  std::ofstream(folder + "/Ecr.lst") << "ARVO-5X Ver1.00=./Arvodll.so\n";
  std::ofstream(folder + "/Tillora.ini") << "[DEFAULT]\nDataPath=./Data\nEcrName=ARVO-5X Ver1.00\nLanguage=ENG\n";
  return RunIn(folder, ECR_BIN_DIR "/ecrdemo", {"Data"}).nExitCode == 0;
}

template <typename Step>
Figures Time(int runs, Step step) {
  std::vector<double> samples;
  for (int run = 0; run < runs; ++run) {
    const int64_t start = NowNs();
    step(run);
    samples.push_back(static_cast<double>(NowNs() - start) / 1e6);
  }
  return Summarise(samples);
}

void MeasurePdf(const std::string& folder) {
  const std::vector<std::string> args = {"--pdf", "legends.pdf", "./Cap", "ENG"};
  RunIn(folder, KeyvanePath(), args);  // warm the page cache and the fonts
  int failures = 0;
  const int runs = 11;
  const Figures figures = Time(runs, [&](int) { failures += RunIn(folder, KeyvanePath(), args).nExitCode != 0; });
  Report("Keyvane --pdf, whole process", figures, runs, "< 1 s");
  if (failures) std::printf("  %d of %d runs failed\n", failures, runs);
}

void MeasureLibrary(const std::string& folder) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  const TilloraSettings settings = ReadTilloraSettings();
  const int opens = 21;
  Report("open the keyboard view (library, captions)", Time(opens, [&](int) {
           CKeyboardSession session;
           std::string error;
           session.Open(settings, L"./Cap", L"ENG", error);
         }),
         opens, "-");

  CKeyboardSession session;
  std::string error;
  if (!session.Open(settings, L"./Cap", L"ENG", error)) {
    std::printf("keyboard benchmark: %s\n", error.c_str());
  } else {
    CKeyboardLayout& layout = session.Layout();
    const std::vector<KeyPosition> everyKey =
        CKeyboardLayout::KeysBetween({0, 0}, {layout.Rows() - 1, layout.Columns() - 1});
    const int runs = 201;
    Report("assign a function to all 120 keys", Time(runs, [&](int run) {
             layout.Assign(run % 2 ? CODE_CLERK : CODE_VOID, everyKey);
           }),
           runs, "< 50 ms");
  }
  std::filesystem::current_path(previous);
}

}  // namespace

int main() {
  const std::string folder = MakeInstalledFolder();
  if (!MakeDemoFolder(folder)) {
    std::printf("keyboard benchmark: ecrdemo could not write the demo data\n");
  } else {
    MeasurePdf(folder);
    MeasureLibrary(folder);
  }
  std::filesystem::remove_all(folder);
  return 0;
}
