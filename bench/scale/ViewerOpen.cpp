// Opens the report viewer of the working folder given, offscreen, and
// prints on standard error the milliseconds from the start of the main tool
// to its painted function menu, from the request for the viewer to its
// painted grid, the number of tables listed, and the resident memory in MB.
// A child of scale_bench, so that its memory is measured alone.
//
//   scale_viewer FOLDER
#include <unistd.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/BenchSupport.h"
#include "bench/MainToolStart.h"
#include "bench/PaintWatch.h"
#include "main_tool/editing/EcrGrid.h"
#include "main_tool/editing/FlexListDlg.h"
#include "main_tool/shell/EcrTilloraApp.h"

namespace {

constexpr int32_t kReportViewer = 24;

double ResidentMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024;
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (argc != 2 || chdir(argv[1]) != 0) {
    std::fprintf(stderr, "Usage: scale_viewer FOLDER\n");
    return 2;
  }
  QApplication application(argc, argv);
  const int64_t start = NowNs();
  CEcrTilloraApp app;
  if (!StartAtFunctionMenu(app)) return 1;
  const double startMs = (NowNs() - start) / 1e6;

  const int64_t open = NowNs();
  app.ShowWindow(kReportViewer);
  auto* viewer = qobject_cast<CFlexListDlg*>(app.CurrentWindow());
  if (!viewer) return 1;
  PaintWatch watch;
  viewer->Grid()->viewport()->installEventFilter(&watch);
  if (!QTest::qWaitForWindowExposed(viewer, 5000)) return 1;
  for (int round = 0; round < 1000 && !watch.painted; ++round) QCoreApplication::processEvents();
  if (!watch.painted) return 1;
  const double openMs = (NowNs() - open) / 1e6;
  std::fprintf(stderr, "%.3f %.3f %d %.1f\n", startMs, openMs, viewer->TableList()->count(), ResidentMb());
  return 0;
}
