// Costs against the history of a data folder. For folders of 400, 4,400 and
// 44,000 report files (the demo shop's twelve reports of a day, repeated):
// Convra over all of them, Convra --new with nothing new, loading the CSV
// store of the converted files (time and peak resident memory of a process
// that does only that), the report viewer's window opened on them (in
// scale_viewer, built beside this program with the main tool), and one
// receive look-up of a new name in the folder. The figures of the three
// sizes are printed side by side.
//
//   scale_bench [SIZE...]        default 400 4400 44000
#include <fcntl.h>
#include <unistd.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "common/CaptionCell.h"
#include "common/CaptionMgr.h"
#include "model_library/reports/ReportCsv.h"
#include "platform/FileSystem.h"
#include "tools/demodata/DemoReports.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct ChildRun {
  int exitCode = -1;
  double ms = 0;
  long peakKb = 0;  // the child's largest resident set
};

// Runs a program with its output thrown away, or its standard error kept in a file.
ChildRun RunChild(const std::vector<std::string>& args, const std::string& errorFile = "/dev/null") {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ChildRun run;
  const int64_t start = NowNs();
  pid_t pid;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKb = usage.ru_maxrss;
  }
  run.ms = (NowNs() - start) / 1e6;
  posix_spawn_file_actions_destroy(&actions);
  return run;
}

// The demo day's report files, each repeated under its own number until
// the folder holds `count` files.
void MakeReportFolder(const std::string& folder, size_t count) {
  const std::string day = folder + "/day";
  fs::create_directories(day);
  WriteDemoReports(platform::FromNativePath(day));
  std::vector<std::pair<std::string, std::string>> kinds;  // code, bytes
  for (size_t i = 0; i < demo::kDemoReportFileCount; ++i) {
    std::string name = demo::kDemoReportFiles[i].name;
    std::ifstream in(day + "/" + name, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    kinds.emplace_back(name.substr(0, name.find_first_of("0123456789")), bytes);
  }
  fs::remove_all(day);
  fs::create_directories(folder + "/Data");
  for (size_t n = 0; n < count; ++n) {
    const auto& kind = kinds[n % kinds.size()];
    char name[32];
    std::snprintf(name, sizeof name, "%s%05zu.ECR", kind.first.c_str(), n);
    std::ofstream(folder + "/Data/" + name, std::ios::binary) << kind.second;
  }
}

// Loads the CSV store of a folder in this process and prints the number of
// tables, the time of the load and that of what the report viewer does next:
// the caption of every table for its list, then the first table's rows.
int LoadStore(const char* folder) {
  CCaptionMgr captions;
  CCaptionManagerBase* cell = &captions;
  SetCaptionCell(&cell);
  CReportCsv store;
  const int64_t start = NowNs();
  store.SetFolder(platform::FromNativePath(folder).c_str());
  store.Load(nullptr);
  const double loadMs = (NowNs() - start) / 1e6;
  const int64_t listStart = NowNs();
  wchar_t caption[DESCRIPTOR_CAPTION_CHARS];
  int level = 0;
  for (int i = 0; i < store.GetTableCount(); ++i) store.GetCsvCaption(i, caption, DESCRIPTOR_CAPTION_CHARS, &level);
  store.GetTable(0);
  const double listMs = (NowNs() - listStart) / 1e6;
  std::fprintf(stderr, "%d %.3f %.3f\n", store.GetTableCount(), loadMs, listMs);
  SetCaptionCell(nullptr);
  return store.GetTableCount() > 0 ? 0 : 1;
}

// The look-up a receive makes of its target: a report named after the
// minute it arrives in, which the folder does not hold yet in any spelling.
double MedianLookUpMs(const std::wstring& folder) {
  std::vector<double> samples;
  for (int run = 0; run < 15; ++run) {
    wchar_t name[32];
    std::swprintf(name, 32, L"FINC1225%04d.ECR", run);
    const int64_t start = NowNs();
    platform::ResolvePath(folder + L"/" + name);
    samples.push_back((NowNs() - start) / 1e6);
  }
  return Summarise(samples).median;
}

struct SizeFigures {
  size_t reports = 0;
  double convraMs = 0, newMs = 0, storeMs = 0, listMs = 0, lookUpMs = 0;
  double viewerMs = -1, viewerMb = -1;  // -1: not measured
  int viewerTables = -1;
  long storePeakKb = 0, convraPeakKb = 0;
  int convraExit = -1, newExit = -1;
};

// The store loads in a child of its own so that its memory is measured alone.
void MeasureStore(const std::string& self, const std::string& folder, SizeFigures& figures) {
  const std::string log = folder + "/store.txt";
  ChildRun run = RunChild({self, "--load-store", folder + "/Csv"}, log);
  figures.storePeakKb = run.peakKb;
  std::ifstream in(log);
  int tables = 0;
  in >> tables >> figures.storeMs >> figures.listMs;
  if (run.exitCode != 0 || tables != static_cast<int>(figures.reports))
    std::fprintf(stderr, "store loaded %d tables of %zu\n", tables, figures.reports);
}

// The main tool on the converted files as its data folder: the time from
// the request for the report viewer to its painted grid, and the memory.
void MeasureViewer(const std::string& folder, SizeFigures& figures) {
  const std::string viewer = platform::NativePath(platform::ExecutableFolder()) + "scale_viewer";
  if (access(viewer.c_str(), X_OK) != 0) return;
  std::ofstream(folder + "/Tillora.ini") << "[DEFAULT]\nDataPath=./Csv\n[OPTION]\nAutoPopup=0\n";
  const std::string log = folder + "/viewer.txt";
  if (RunChild({viewer, folder}, log).exitCode != 0) {
    std::fprintf(stderr, "the report viewer did not open on %zu reports\n", figures.reports);
    return;
  }
  std::ifstream in(log);
  std::string line;
  // The last line holds the figures; Qt may have said something before.
  for (std::string next; std::getline(in, next);) line = next;
  double startMs = 0;
  std::sscanf(line.c_str(), "%lf %lf %d %lf", &startMs, &figures.viewerMs, &figures.viewerTables, &figures.viewerMb);
}

SizeFigures Measure(const std::string& self, size_t count) {
  const std::string folder = MakeInstalledFolder();
  SizeFigures figures;
  figures.reports = count;
  std::fprintf(stderr, "%zu reports: making the folder...\n", count);
  MakeReportFolder(folder, count);
  fs::create_directories(folder + "/Csv");
  fs::copy_file(ECR_BIN_DIR "/Convra", folder + "/Convra");
  std::ofstream(folder + "/Convra.ini") << "[PATH]\nDLL=" << folder << "/Arvodll.so\n[CAP]\nCAP=" << folder << "\n";

  std::fprintf(stderr, "%zu reports: converting...\n", count);
  ChildRun all = RunChild({folder + "/Convra", folder + "/Data", folder + "/Csv"});
  figures.convraMs = all.ms;
  figures.convraPeakKb = all.peakKb;
  figures.convraExit = all.exitCode;
  ChildRun none = RunChild({folder + "/Convra", "--new", folder + "/Data", folder + "/Csv"});
  figures.newMs = none.ms;
  figures.newExit = none.exitCode;
  MeasureStore(self, folder, figures);
  MeasureViewer(folder, figures);
  figures.lookUpMs = MedianLookUpMs(platform::FromNativePath(folder + "/Data"));
  fs::remove_all(folder);
  return figures;
}

void PrintRow(const char* what, const std::vector<SizeFigures>& all, double (*value)(const SizeFigures&),
              const char* format, const char* target) {
  std::printf("%-38s", what);
  for (const SizeFigures& figures : all) std::printf(format, value(figures));
  std::printf("   %s\n", target);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--load-store") == 0) return LoadStore(argv[2]);
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::printf("Usage: scale_bench [SIZE...]\nCosts of Convra, the CSV store and a receive look-up for data folders\n"
                "of SIZE report files each (default 400 4400 44000).\n");
    return 0;
  }
  std::vector<size_t> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::strtoul(argv[i], nullptr, 10));
  if (sizes.empty()) sizes = {400, 4400, 44000};

  const std::string self = platform::NativePath(platform::ExecutablePath());
  std::vector<SizeFigures> all;
  for (size_t size : sizes) all.push_back(Measure(self, size));
  const double emptyLookUpMs = [] {
    const std::string empty = MakeInstalledFolder();
    const double ms = MedianLookUpMs(platform::FromNativePath(empty));
    fs::remove_all(empty);
    return ms;
  }();

  std::printf("%-38s", "report files");
  for (const SizeFigures& figures : all) std::printf("%12zu", figures.reports);
  std::printf("   target\n");
  PrintRow("Convra over all (s)", all, [](const SizeFigures& f) { return f.convraMs / 1000; }, "%12.2f", "");
  PrintRow("  per report (ms)", all, [](const SizeFigures& f) { return f.convraMs / f.reports; }, "%12.3f",
           "largest within 1.5x the smallest");
  PrintRow("  peak memory (MB)", all, [](const SizeFigures& f) { return f.convraPeakKb / 1024.0; }, "%12.1f", "");
  PrintRow("  exit code", all, [](const SizeFigures& f) { return double(f.convraExit); }, "%12.0f", "0");
  PrintRow("Convra --new, nothing new (ms)", all, [](const SizeFigures& f) { return f.newMs; }, "%12.1f",
           "< 1000 at 44,000");
  PrintRow("  exit code", all, [](const SizeFigures& f) { return double(f.newExit); }, "%12.0f", "0");
  PrintRow("CSV store load (ms)", all, [](const SizeFigures& f) { return f.storeMs; }, "%12.1f", "< 200 at 44,000");
  PrintRow("  peak memory of the process (MB)", all, [](const SizeFigures& f) { return f.storePeakKb / 1024.0; },
           "%12.1f", "< 80 at 44,000");
  PrintRow("  viewer's list and first table (ms)", all, [](const SizeFigures& f) { return f.listMs; }, "%12.1f", "");
  PrintRow("  viewer opens: load and list (ms)", all, [](const SizeFigures& f) { return f.storeMs + f.listMs; },
           "%12.1f", "< 200 at 44,000");
  PrintRow("report viewer window opens (ms)", all, [](const SizeFigures& f) { return f.viewerMs; }, "%12.1f",
           "< 200 at 44,000");
  PrintRow("  resident memory (MB)", all, [](const SizeFigures& f) { return f.viewerMb; }, "%12.1f", "< 80 at 44,000");
  PrintRow("  tables listed", all, [](const SizeFigures& f) { return double(f.viewerTables); }, "%12.0f",
           "as many as report files");
  PrintRow("receive look-up of a new name (ms)", all, [](const SizeFigures& f) { return f.lookUpMs; }, "%12.3f",
           "within 10 of an empty folder's");
  std::printf("%-38s%12.3f\n", "  in an empty folder (ms)", emptyLookUpMs);
  return 0;
}
