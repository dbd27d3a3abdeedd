// The sales screen, offscreen, on a year of daily reports of one register in
// SQLite: from the request to show it to its chart painted with the year's
// 365 days, and from choosing another view to that chart painted.
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QTableWidget>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/MainToolStart.h"
#include "bench/PaintWatch.h"
#include "YearOfReports.h"
#include "common/LibrarySession.h"
#include "main_tool/sales/SalesChart.h"
#include "main_tool/sales/SalesDlg.h"
#include "main_tool/shell/EcrTilloraApp.h"
#include "sales/SalesImport.h"

namespace {

constexpr int kRuns = 20;
constexpr int kDays = 365;

// A year of one register's reports imported into the folder's Sales.db.
bool ImportYear(const std::string& folder) {
  // The && chain stops at the first step that fails, leaving that step's message in error, which
  // is printed once. The year is written to folder/Register and imported into folder/Sales.db.
  CLibrarySession library;
  std::string error;
  CSalesDatabase db;
  ImportCounts counts;
  const bool done = library.Open(L"" ECR_BIN_DIR "/Arvodll.so", kReportExportsRequired, error) &&
                    db.Open(folder + "/Sales.db", error) &&
                    ImportFolder(*static_cast<CEcrReport*>(library.DataFromWndNo(3)), db,
                                 platform::Utf8ToWide(WriteDays(folder, "Register", kDays)), ImportOptions{},
                                 ImportProgress{}, counts, error);
  if (!done) std::fprintf(stderr, "%s\n", error.c_str());
  return done;
}

// Delivers events until the chart has been painted.
bool WaitForPaintedChart(CSalesDlg* screen, PaintWatch& watch) {
  // True only when the chart's viewport has been painted within 1000 rounds of events and the
  // chart is visible.
  for (int round = 0; round < 1000 && !watch.painted; ++round) QCoreApplication::processEvents();
  return watch.painted && screen->Chart()->isVisible();
}

}  // namespace

int main(int argc, char* argv[]) {
  // This must be set before the QApplication exists to take effect.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
    std::puts("Usage: sales_screen_bench\nTimes opening the sales screen on a year of one register's reports,\n"
              "and switching its view, offscreen.");
    return 0;
  }
  const std::string folder = MakeInstalledFolder();
  std::filesystem::create_directory(folder + "/Data");
  std::ofstream(folder + "/Tillora.ini") << "[DEFAULT]\nDataPath=./Data\n";
  // The import runs before the change of directory and before Qt starts, so its time is not
  // measured. Changing to the folder then lets the settings' ./Data resolve inside it.
  if (!ImportYear(folder) || chdir(folder.c_str()) != 0) return 1;
  QApplication application(argc, argv);
  CEcrTilloraApp app;
  if (!StartAtFunctionMenu(app)) return 1;

  std::vector<double> opens;
  for (int run = 0; run < kRuns; ++run) {
    // The clock starts before ShowWindow, so the time covers building the screen, reading the year
    // and painting the chart.
    const int64_t start = NowNs();
    app.ShowWindow(CSalesDlg::kWindowNumber);
    auto* screen = qobject_cast<CSalesDlg*>(app.CurrentWindow());
    if (!screen) return std::fprintf(stderr, "the sales screen did not open\n"), 1;
    PaintWatch watch;
    screen->Chart()->viewport()->installEventFilter(&watch);
    if (!QTest::qWaitForWindowExposed(screen, 5000) || !WaitForPaintedChart(screen, watch)) return 1;
    opens.push_back((NowNs() - start) / 1e6);
    screen->Chart()->viewport()->removeEventFilter(&watch);
    // These checks come after the time is taken, so they are not counted. On every open, both the
    // table's rows and the chart's values must number kDays.
    if (screen->Table()->rowCount() != kDays || screen->Chart()->CurrentValues().size() != kDays)
      return std::fprintf(stderr, "the screen does not show %d days\n", kDays), 1;
    // Returning to the function menu makes the next run open a new screen.
    BackToFunctionMenu(app);
  }

  // This open is not timed; it only gives the switches a screen to work on.
  app.ShowWindow(CSalesDlg::kWindowNumber);
  auto* screen = qobject_cast<CSalesDlg*>(app.CurrentWindow());
  if (!screen || !QTest::qWaitForWindowExposed(screen, 5000)) return 1;
  auto* views = ControlOf<QComboBox>(screen, CSalesDlg::kView);
  std::vector<double> switches;
  for (int run = 0; run < kRuns; ++run) {
    PaintWatch watch;
    screen->Chart()->viewport()->installEventFilter(&watch);
    const int64_t start = NowNs();
    // Run 0 sets index 1 and run 1 sets index 0, so the index changes on every run after the
    // first.
    views->setCurrentIndex(run % 2 ? 0 : 1);  // days, then departments
    // Each switch is timed until the chart's next paint; a switch with no paint ends the benchmark
    // with exit code 1.
    if (!WaitForPaintedChart(screen, watch)) return 1;
    switches.push_back((NowNs() - start) / 1e6);
    screen->Chart()->viewport()->removeEventFilter(&watch);
  }

  Report("open the sales screen on a year:", Summarise(opens), kRuns, "< 300 ms");
  Report("switch between days and departments:", Summarise(switches), kRuns, "< 300 ms");
  std::filesystem::remove_all(folder);
  return 0;
}
