// The PLU table editor, offscreen: from the request to a painted grid when
// the editor opens (1000 records, 29 fields) and when the user switches
// between its tables; Find over the 1000 PLUs (to the focus cell moving);
// the undo of a Delete of a whole column (to the grid painted); the
// question before leaving unsaved work (to the box painted); and the
// process's resident memory afterwards.
#include <unistd.h>

#include <QApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/MainToolStart.h"
#include "bench/PaintWatch.h"
#include "main_tool/editing/EcrGrid.h"
#include "main_tool/editing/EcrGridModel.h"
#include "main_tool/editing/FlexListDlg.h"
#include "main_tool/shell/EcrTilloraApp.h"

namespace {

constexpr int kOpens = 30;
constexpr int kSwitches = 100;
constexpr int kFinds = 20;
constexpr int kFindAgains = 100;
constexpr int kUndos = 20;
constexpr int kQuestions = 20;
constexpr uint32_t ID_PLU_NAME = 402, ID_PLU_PRICE1 = 410;
const QString kFound = QStringLiteral("ZEBRA");
constexpr int32_t kPluWindow = 18;

// Delivers events until the grid of the editor has been painted.
bool WaitForPaintedGrid(CFlexListDlg* editor, PaintWatch& watch) {
  for (int round = 0; round < 1000 && !watch.painted; ++round) QCoreApplication::processEvents();
  return watch.painted && editor->Grid()->isVisible();
}

// VmRSS and VmHWM of this process in MB.
std::pair<double, double> ResidentMemory() {
  std::ifstream status("/proc/self/status");
  std::string line;
  double now = 0, peak = 0;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) now = std::atof(line.c_str() + 6) / 1024;
    if (line.rfind("VmHWM:", 0) == 0) peak = std::atof(line.c_str() + 6) / 1024;
  }
  return {now, peak};
}


// Notes the time the grid's focus cell moves.
class CurrentWatch {
 public:
  explicit CurrentWatch(CEcrGrid* grid) {
    m_connection = QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentChanged,
                                    [this] { moved = NowNs(); });
  }
  ~CurrentWatch() { QObject::disconnect(m_connection); }
  int64_t moved = 0;

 private:
  QMetaObject::Connection m_connection;
};

// Two PLUs far apart whose names hold the text to find: finding forwards
// from the first and backwards from the second crosses the whole table.
void PlaceFindTargets(CEcrGrid* grid) {
  const int name = FindField(*grid->Table(), ID_PLU_NAME);
  grid->model()->setData(grid->model()->index(1, name), kFound + QStringLiteral(" CAKE"));
  grid->model()->setData(grid->model()->index(998, name), QStringLiteral("BIG ") + kFound);
}

// Ctrl+F, the text typed into the Find box, Enter: to the focus cell moving
// from the end of the first target's row to the second target.
bool TimeFind(CFlexListDlg* editor, std::vector<double>& samples) {
  CEcrGrid* grid = editor->Grid();
  for (int run = 0; run < kFinds; ++run) {
    grid->setCurrentIndex(grid->model()->index(1, grid->model()->columnCount() - 1));
    CurrentWatch watch(grid);
    int64_t start = 0;
    QTimer::singleShot(0, [&start] {
      auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      QLineEdit* line = box ? box->findChild<QLineEdit*>() : nullptr;
      if (!line) return;
      line->clear();
      QTest::keyClicks(line, kFound);
      start = NowNs();
      QTest::keyClick(line, Qt::Key_Return);
    });
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
    if (!start || !watch.moved) return false;
    samples.push_back((watch.moved - start) / 1e6);
    editor->activateWindow();
    if (!QTest::qWaitForWindowActive(editor, 5000)) return false;
  }
  return true;
}

// F3 from the first target and Shift+F3 from the second: to the focus cell moving.
bool TimeFindAgain(CFlexListDlg* editor, std::vector<double>& samples) {
  CEcrGrid* grid = editor->Grid();
  for (int run = 0; run < kFindAgains; ++run) {
    const bool forward = grid->currentIndex().row() < 500;
    CurrentWatch watch(grid);
    const int64_t start = NowNs();
    QTest::keyClick(grid, Qt::Key_F3, forward ? Qt::NoModifier : Qt::ShiftModifier);
    if (!watch.moved || (grid->currentIndex().row() < 500) == forward) return false;
    samples.push_back((watch.moved - start) / 1e6);
  }
  return true;
}

void DeleteColumn(CEcrGrid* grid, int column) {
  QHeaderView* header = grid->horizontalHeader();
  grid->scrollTo(grid->model()->index(0, column));
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
  QTest::keyClick(grid, Qt::Key_Delete);
  QCoreApplication::processEvents();
}

// The price column of all 1000 PLUs deleted, then Ctrl+Z: to the grid painted.
bool TimeUndoOfColumnDelete(CFlexListDlg* editor, std::vector<double>& samples) {
  CEcrGrid* grid = editor->Grid();
  const int price = FindField(*grid->Table(), ID_PLU_PRICE1);
  for (int run = 0; run < kUndos; ++run) {
    const std::vector<uint8_t> before = RowBytes(*grid->Table());
    DeleteColumn(grid, price);
    if (grid->selectionModel()->selectedIndexes().size() != 1000 || RowBytes(*grid->Table()) == before) return false;
    PaintWatch watch;
    grid->viewport()->installEventFilter(&watch);
    const int64_t start = NowNs();
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    const bool painted = WaitForPaintedGrid(editor, watch);
    samples.push_back((NowNs() - start) / 1e6);
    grid->viewport()->removeEventFilter(&watch);
    if (!painted || RowBytes(*grid->Table()) != before) return false;
  }
  return true;
}

// Answers the first question box painted with Cancel, noting when it was painted.
class QuestionWatch : public QObject {
 public:
  int64_t painted = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = watched->isWidgetType() ? qobject_cast<QMessageBox*>(static_cast<QWidget*>(watched)->window()) : nullptr;
    if (box && !painted && event->type() == QEvent::Paint) {
      painted = NowNs();
      QTimer::singleShot(0, box, [box] { box->button(QMessageBox::Cancel)->click(); });
    }
    return false;
  }
};

// Back with unsaved changes: from the click to the question painted.
bool TimeSaveQuestion(CEcrTilloraApp& app, CFlexListDlg* editor, std::vector<double>& samples) {
  DeleteColumn(editor->Grid(), FindField(*editor->Grid()->Table(), ID_PLU_PRICE1));
  if (!editor->HasUnsavedChanges()) return false;
  QPushButton* back = editor->Button(CFlexListDlg::kBack);
  for (int run = 0; run < kQuestions; ++run) {
    QuestionWatch watch;
    qApp->installEventFilter(&watch);
    const int64_t start = NowNs();
    QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
    for (int round = 0; round < 1000 && !watch.painted; ++round) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&watch);
    if (!watch.painted || app.CurrentWindow() != editor) return false;
    samples.push_back((watch.painted - start) / 1e6);
  }
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
    std::puts("Usage: bench_editing\nTimes opening the PLU table editor and switching its tables, Find over the\n"
              "PLUs, the undo of a column's delete and the save question, offscreen, and\n"
              "reports the resident memory.");
    return 0;
  }
  const std::string folder = MakeDemoShopFolder("[DEFAULT]\nDataPath=./Data\n[OPTION]\nAutoPopup=0\n");
  if (chdir(folder.c_str()) != 0) return 1;
  QApplication application(argc, argv);
  CEcrTilloraApp app;
  if (!StartAtFunctionMenu(app)) return 1;

  std::vector<double> opens;
  for (int run = 0; run < kOpens; ++run) {
    const int64_t start = NowNs();
    app.ShowWindow(kPluWindow);
    auto* editor = qobject_cast<CFlexListDlg*>(app.CurrentWindow());
    if (!editor || editor->TableList()->count() < 2) {
      std::fprintf(stderr, "the PLU table editor did not open\n");
      return 1;
    }
    PaintWatch watch;
    editor->Grid()->viewport()->installEventFilter(&watch);
    if (!QTest::qWaitForWindowExposed(editor, 5000) || !WaitForPaintedGrid(editor, watch)) return 1;
    opens.push_back((NowNs() - start) / 1e6);
    editor->Grid()->viewport()->removeEventFilter(&watch);
    BackToFunctionMenu(app);
  }

  app.ShowWindow(kPluWindow);
  auto* editor = qobject_cast<CFlexListDlg*>(app.CurrentWindow());
  if (!editor || !QTest::qWaitForWindowExposed(editor, 5000)) return 1;
  // Row 0 of the list: the 99 PLU groups; row 1: the 1000 PLUs of 29 fields.
  std::vector<double> switches[2];
  for (int run = 0; run < kSwitches; ++run) {
    PaintWatch watch;
    editor->Grid()->viewport()->installEventFilter(&watch);
    const int target = 1 - editor->TableList()->currentRow();
    const int64_t start = NowNs();
    editor->TableList()->setCurrentRow(target);
    if (!WaitForPaintedGrid(editor, watch)) return 1;
    switches[target].push_back((NowNs() - start) / 1e6);
    editor->Grid()->viewport()->removeEventFilter(&watch);
    if (target == 1 && (editor->Grid()->model()->rowCount() != 1000 || editor->Grid()->model()->columnCount() != 29)) {
      std::fprintf(stderr, "the PLU table is not 1000 x 29\n");
      return 1;
    }
  }
  editor->TableList()->setCurrentRow(1);
  editor->resize(1000, 600);
  editor->activateWindow();
  if (!QTest::qWaitForWindowActive(editor, 5000)) return 1;
  PlaceFindTargets(editor->Grid());
  std::vector<double> finds, findAgains, undos, questions;
  if (!TimeFind(editor, finds) || !TimeFindAgain(editor, findAgains)) {
    std::fprintf(stderr, "Find did not move the focus cell to the PLU named %s\n", qPrintable(kFound));
    return 1;
  }
  if (!TimeUndoOfColumnDelete(editor, undos)) {
    std::fprintf(stderr, "the undo of the price column's delete did not bring back every byte\n");
    return 1;
  }
  if (!TimeSaveQuestion(app, editor, questions)) {
    std::fprintf(stderr, "Back with unsaved changes did not ask to save them\n");
    return 1;
  }
  const auto [resident, peak] = ResidentMemory();

  Report("open the PLU table editor:", Summarise(opens), kOpens, "< 100 ms");
  Report("switch to the PLUs (1000 x 29):", Summarise(switches[1]), kSwitches / 2, "< 100 ms");
  Report("switch to the PLU groups (99 x 1):", Summarise(switches[0]), kSwitches / 2, "< 100 ms");
  Report("find from the Find box (1000 PLUs):", Summarise(finds), kFinds, "< 50 ms");
  Report("find again across the PLUs (F3):", Summarise(findAgains), kFindAgains, "< 50 ms");
  Report("undo of a 1000-cell delete:", Summarise(undos), kUndos, "< 50 ms");
  Report("save question on leaving:", Summarise(questions), kQuestions, "< 50 ms");
  std::printf("%-40s %.1f MB (peak %.1f MB; target < 80 MB)\n", "resident memory:", resident, peak);
  std::filesystem::remove_all(folder);
  return 0;
}
