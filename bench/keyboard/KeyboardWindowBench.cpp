// The keyboard mapping window of the main tool, offscreen, on the demo shop:
// from the request to a painted key grid when the window opens, and from a
// click on a function to the grid painted with it on all 120 keys.
#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/MainToolStart.h"
#include "bench/PaintWatch.h"
#include "main_tool/keyboard/BtnListCtrl.h"
#include "main_tool/keyboard/KeyBoardDlg.h"
#include "main_tool/keyboard/KeyGrid.h"
#include "main_tool/shell/EcrTilloraApp.h"

namespace {

constexpr int kOpens = 30;
constexpr int kAssigns = 200;
// The key grid's model must hold this many cells, counted as rows times columns, or OpenAndPaint
// gives up.
constexpr int kKeys = 120;

// Returns the window once the viewport of its key grid has had a paint event. It returns null if
// the current window is not a CKeyBoardDlg, if its grid does not hold kKeys cells, if it is not
// exposed within 5 s, or if no paint arrives within 1000 rounds of events.
CKeyBoardDlg* OpenAndPaint(CEcrTilloraApp& app) {
  app.ShowWindow(CKeyBoardDlg::kWindowNumber);
  auto* window = qobject_cast<CKeyBoardDlg*>(app.CurrentWindow());
  if (!window || window->KeyGrid()->model()->rowCount() * window->KeyGrid()->model()->columnCount() != kKeys)
    return nullptr;
  PaintWatch watch;
  window->KeyGrid()->viewport()->installEventFilter(&watch);
  if (!QTest::qWaitForWindowExposed(window, 5000)) return nullptr;
  // The round limit keeps a window that never paints from hanging the run; the run then fails
  // instead.
  for (int round = 0; round < 1000 && !watch.painted; ++round) QCoreApplication::processEvents();
  // The filter is removed before the local watch goes out of scope.
  window->KeyGrid()->viewport()->removeEventFilter(&watch);
  return watch.painted ? window : nullptr;
}

// Clicks the entry of the function list with the row.
void ClickEntry(CBtnListCtrl* list, int row) {
  // The click lands at the centre of the entry's visual rectangle. Scrolling to the entry first
  // keeps that point inside the viewport.
  const QModelIndex index = list->model()->index(row, 0);
  list->scrollTo(index);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
}

// Walks every key from the top-left position to the bottom-right one of the grid's model. Only
// keys in the assignable colour are checked, and each must show the text. Any mismatch gives
// false, and so does a grid with no assignable key, because shown then stays 0.
bool EveryAssignableKeyShows(const CKeyGrid* grid, const QString& text) {
  int shown = 0;
  for (const KeyPosition& key : CKeyboardLayout::KeysBetween({0, 0}, {grid->model()->rowCount() - 1, grid->model()->columnCount() - 1}))
    if (grid->KeyColour(key) == CKeyGrid::kAssignableColour) {
      if (grid->KeyText(key) != text) return false;
      ++shown;
    }
  return shown > 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  // This is set before the QApplication is built, so Qt starts on the offscreen platform.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
    std::puts("Usage: keyboard_window_bench\nTimes opening the keyboard mapping window and putting a function on\n"
              "all 120 keys through it, offscreen, on the demo shop.");
    return 0;
  }
  const std::string folder = MakeDemoShopFolder("[DEFAULT]\nDataPath=./Data\n");
  // The settings name DataPath=./Data, which is resolved against the working directory, so the
  // change comes before the tool starts.
  if (chdir(folder.c_str()) != 0) return 1;
  QApplication application(argc, argv);
  CEcrTilloraApp app;
  if (!StartAtFunctionMenu(app)) return 1;

  std::vector<double> opens;
  for (int run = 0; run < kOpens; ++run) {
    const int64_t start = NowNs();
    if (!OpenAndPaint(app)) {
      std::fprintf(stderr, "the keyboard window did not open with 120 keys\n");
      return 1;
    }
    opens.push_back((NowNs() - start) / 1e6);
    // Each timed open starts again from the function menu.
    BackToFunctionMenu(app);
  }

  CKeyBoardDlg* window = OpenAndPaint(app);
  if (!window) return 1;
  // With every key selected, each click in the function list assigns that function to all of them.
  window->KeyGrid()->selectAll();
  // Entries 0 and 25: CLERK and VOID, in turn, so that every click changes every key that may change.
  const int entries[] = {0, 25};
  std::vector<double> assigns;
  for (int run = 0; run < kAssigns; ++run) {
    PaintWatch watch;
    window->KeyGrid()->viewport()->installEventFilter(&watch);
    const int64_t start = NowNs();
    // The entries alternate: run 0 clicks entry 0, run 1 clicks entry 25, and so on.
    ClickEntry(window->FunctionList(), entries[run % 2]);
    // The time ends at the grid's first paint after the click, or after 1000 rounds without one.
    for (int round = 0; round < 1000 && !watch.painted; ++round) QCoreApplication::processEvents();
    assigns.push_back((NowNs() - start) / 1e6);
    window->KeyGrid()->viewport()->removeEventFilter(&watch);
  }
  // The last run is 199, and 199 % 2 = 1, so the grid must end showing the text of entry 25.
  if (!EveryAssignableKeyShows(window->KeyGrid(), window->FunctionList()->EntryText(entries[(kAssigns - 1) % 2]))) {
    std::fprintf(stderr, "the keys did not take the function\n");
    return 1;
  }

  Report("open the keyboard window:", Summarise(opens), kOpens, "< 100 ms");
  Report("assign a function to all 120 keys:", Summarise(assigns), kAssigns, "< 50 ms");
  std::filesystem::remove_all(folder);
  return 0;
}
