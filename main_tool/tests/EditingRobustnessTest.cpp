// Random editing of every table of the register data objects: random text
// into random cells (read-only ones included), random clipboard pastes and
// deletions, random record cards. Nothing may crash, read-only and refused
// values must stay as they were, and the file saved afterwards must load
// again and save to the same bytes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <fstream>
#include <random>
#include <set>

#include "common/EntryCheck.h"
#include "main_tool/editing/CardDlg.h"
#include "main_tool/editing/EcrGrid.h"
#include "main_tool/editing/EcrGridModel.h"
#include "main_tool/editing/FlexListDlg.h"
#include "testing/qt/EditingSupport.h"
#include "main_tool/widgets/ControlId.h"

namespace {

// Each table of the list gets this many random actions; the loop stops sooner once a fatal failure
// is recorded.
constexpr int kActionsPerTable = 2000;

using Cell = std::pair<int, int>;  // record, field

// Drives one table editor with a seeded generator, so a window's run repeats exactly; each action
// takes the value bytes before and after and checks that only the allowed cells changed.
class RandomEditor {
 public:
  RandomEditor(CFlexListDlg& editor, unsigned seed) : m_editor(editor), m_random(seed) {}

  // One random action on the table on display; false when an expectation failed.
  void Act() {
    // Of the 1000 picks, 700 type through the model, 150 paste, 100 delete, 45 type through the
    // in-place editor and 5 open a record card.
    const int pick = Below(1000);
    if (pick < 700) TypeIntoCell();
    else if (pick < 850) Paste();
    else if (pick < 950) DeleteSelection();
    else if (pick < 995) TypeThroughTheEditor();
    else OpenCard();
  }

  // Filled by the test's message box hook; an action that sees this list grow counts its entry as
  // refused.
  QStringList messages;

 private:
  CEcrGrid& Grid() { return *m_editor.Grid(); }
  stTable_t& Table() { return *Grid().Table(); }
  // A uniform value from 0 to limit - 1, so Below(3) gives 0, 1 or 2; a limit of zero or less
  // gives 0, so a table without records or fields still yields cell (0, 0).
  int Below(int limit) { return limit <= 0 ? 0 : std::uniform_int_distribution<int>(0, limit - 1)(m_random); }
  Cell AnyCell() { return {Below(Table().nRecordCount), Below(Table().nFieldCount)}; }

  // Picks one of six kinds of text: a fixed odd string, a value near a bound, a random number,
  // non-Latin text, printable ASCII, or the cell's own shown text.
  QString RandomText(const Cell& cell) {
    const stField_t& field = Table().aFields[cell.second];
    static const char* const kOdd[] = {"",     " ",   "-",  "+5",  "1e3", "0x1F", "12a",  "-0", "00",
                                       "9999999999999999999999", ".5", "5.", "1.2345", "-999999.999", "ABCD",
                                       "abcdef", "\t", "12G4"};
    switch (Below(6)) {
      case 0: return QString::fromLatin1(kOdd[Below(static_cast<int>(std::size(kOdd)))]);
      // The bound is cut to an integer and moved by -2 to +2, so a maximum of 255 gives 253 to
      // 257, on both sides of the range check.
      case 1: {  // near the bounds
        const double bound = Below(2) ? field.dMin : field.dMax;
        return QString::number(static_cast<long long>(bound) + Below(5) - 2);
      }
      case 2: return QString::number(Below(100000) - 50000) + (Below(2) ? QStringLiteral(".") + QString::number(Below(10000)) : QString());
      case 3: return QString(QChar(0x30FB)) + QString::fromUtf8("ＡＢ漢字é");
      case 4: {
        QString text;
        // Up to 24 characters from 0x20 to 0x7E.
        for (int i = Below(25); i > 0; --i) text += QChar(0x20 + Below(0x5F));
        return text;
      }
      default: return Grid().model()->index(cell.first, cell.second).data().toString();
    }
  }

  // Bytes of each value of the table, to see which values changed.
  std::vector<std::vector<uint8_t>> Values() {
    std::vector<std::vector<uint8_t>> values;
    if (!HasRows()) return values;
    for (int record = 0; record < Table().nRecordCount; ++record)
      for (int field = 0; field < Table().nFieldCount; ++field) {
        const uint8_t* value = FieldValue(Table(), record, field);
        // A field's size is the distance to the next field's offset, the last one runs to the
        // record size; with offsets 0 and 10 and records of 16 bytes the sizes are 10 and 6. A
        // negative distance gives an empty value.
        const int size = field + 1 < Table().nFieldCount ? Table().aFields[field + 1].nOffset - Table().aFields[field].nOffset
                                                          : Table().nRecordSize - Table().aFields[field].nOffset;
        values.emplace_back(value, value + std::max(size, 0));
      }
    return values;
  }
  bool HasRows() { return Table().pRows && Table().nRecordSize > 0; }

  // Every value that changed must be one of `allowed`.
  void ExpectOnlyChanged(const std::vector<std::vector<uint8_t>>& before, const std::set<Cell>& allowed,
                         const char* action) {
    const auto after = Values();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
      const Cell cell{static_cast<int>(i) / Table().nFieldCount, static_cast<int>(i) % Table().nFieldCount};
      if (after[i] != before[i]) {
        ASSERT_TRUE(allowed.count(cell)) << action << ": record " << cell.first << " field " << cell.second
                                         << " of " << QString::fromWCharArray(Table().szCaption).toStdString();
      }
    }
  }

  // GetCellState takes the column first and the row second, the reverse of Cell.
  bool Editable(const Cell& cell) { return Grid().GetCellState(cell.second, cell.first) == CELL_EDITABLE; }

  // Sets the value through the model, past the in-place editor; a value stored in a non-editable
  // cell fails, and a refused entry may change nothing.
  void TypeIntoCell() {
    const Cell cell = AnyCell();
    const QString text = RandomText(cell);
    const auto before = Values();
    const qsizetype shown = messages.size();
    const bool stored = Grid().model()->setData(Grid().model()->index(cell.first, cell.second), text);
    if (stored) {
      EXPECT_TRUE(Editable(cell)) << "a read-only cell took a value";
    }
    const bool refused = !stored || messages.size() > shown;
    ExpectOnlyChanged(before, refused ? std::set<Cell>{} : std::set<Cell>{cell}, "typed");
  }

  // Editable cells get the in-place editor; on a read-only cell F5 is pressed and no editor may
  // appear. A change is allowed only when an editor existed and no message came; Escape, chosen
  // one time in four, may still leave it unchanged.
  void TypeThroughTheEditor() {
    const Cell cell = AnyCell();
    const QModelIndex index = Grid().model()->index(cell.first, cell.second);
    const auto before = Values();
    const qsizetype shown = messages.size();
    Grid().setCurrentIndex(index);
    if (index.flags() & Qt::ItemIsEditable) {
      Grid().edit(index);
    } else {
      QTest::keyClick(&Grid(), Qt::Key_F5);
      EXPECT_EQ(Grid().indexWidget(index), nullptr) << "an editor on a read-only cell";
    }
    auto* line = qobject_cast<QLineEdit*>(Grid().indexWidget(index));
    if (line) {
      line->selectAll();
      line->insert(RandomText(cell));  // typed or pasted: any character
      QTest::keyClick(line, Below(4) ? Qt::Key_Return : Qt::Key_Escape);
    }
    ProcessAll();
    ExpectOnlyChanged(before, line && messages.size() == shown ? std::set<Cell>{cell} : std::set<Cell>{}, "edited");
  }

  // The editable cells from `top left` over `rows` x `columns` cells on display.
  std::set<Cell> EditableBlock(const Cell& topLeft, int rows, int columns) {
    std::set<Cell> cells;
    for (int record = topLeft.first; record < topLeft.first + rows && record < Table().nRecordCount; ++record) {
      int field = topLeft.second;
      for (int n = 0; n < columns; ++n, ++field) {
        while (field < Table().nFieldCount && Grid().isColumnHidden(field)) ++field;
        if (field < Table().nFieldCount && Editable({record, field})) cells.insert({record, field});
      }
    }
    return cells;
  }

  // Builds 1 to 3 lines of 1 to 3 texts, joined by tabs and CRLF; tabs are removed from each text
  // so it stays one cell.
  void Paste() {
    const Cell origin = AnyCell();
    const int rows = 1 + Below(3), columns = 1 + Below(3);
    QStringList lines;
    for (int row = 0; row < rows; ++row) {
      QStringList cells;
      for (int column = 0; column < columns; ++column) cells << RandomText(origin).remove(QLatin1Char('\t'));
      lines << cells.join(QLatin1Char('\t'));
    }
    QApplication::clipboard()->setText(lines.join(QStringLiteral("\r\n")));
    const auto before = Values();
    // The selection is cleared so the paste starts at the current cell alone.
    Grid().clearSelection();
    Grid().setCurrentIndex(Grid().model()->index(origin.first, origin.second));
    QTest::keyClick(&Grid(), Qt::Key_V, Qt::ControlModifier);
    // When the start column is hidden, no block is checked.
    if (Grid().isColumnHidden(origin.second)) return;  // the focus cell may not be shown
    ExpectOnlyChanged(before, EditableBlock(origin, rows, columns), "pasted");
  }

  // Selects a rectangle of up to 3 records by 3 fields from a random cell, clamped to the last
  // record and field; only its editable, visible cells may change.
  void DeleteSelection() {
    const Cell origin = AnyCell();
    const int rows = 1 + Below(3);
    const int lastField = std::min(origin.second + Below(3), Table().nFieldCount - 1);
    Grid().setCurrentIndex(Grid().model()->index(origin.first, origin.second));
    const int lastRecord = std::min(origin.first + rows - 1, Table().nRecordCount - 1);
    Grid().selectionModel()->select(QItemSelection(Grid().model()->index(origin.first, origin.second),
                                                   Grid().model()->index(lastRecord, lastField)),
                                    QItemSelectionModel::ClearAndSelect);
    std::set<Cell> allowed;
    for (int record = origin.first; record <= lastRecord; ++record)
      for (int field = origin.second; field <= lastField; ++field)
        if (Editable({record, field}) && !Grid().isColumnHidden(field)) allowed.insert({record, field});
    const auto before = Values();
    QTest::keyClick(&Grid(), Qt::Key_Delete);
    ExpectOnlyChanged(before, allowed, "deleted");
  }

  // A card on a random record with a few random entries and choices.
  void OpenCard() {
    // Card record numbers count from one, hence 1 + Below of the record count.
    CCardDlg card(m_editor.Context(), &Table(), 1 + Below(Table().nRecordCount), &m_editor);
    card.show();
    for (int step = 0; step < 12; ++step) {
      const int k = Below(CCardDlg::kRowsPerPage);
      const int field = card.FieldOfRow(k);
      // The record and field are read before the action, so a value change is allowed only in the
      // cell the chosen row showed then.
      const int record = card.RecordNumber() - 1;
      const auto before = Values();
      const qsizetype shown = messages.size();
      switch (Below(5)) {
        case 0: {
          auto* entry = qobject_cast<QLineEdit*>(FindControl(&card, CCardDlg::IDC_FIRST_ENTRY + k));
          if (!entry->isVisible() || !entry->isEnabled()) continue;
          entry->setFocus();
          entry->selectAll();
          entry->insert(RandomText({record, field}));
          QTest::keyClick(entry, Qt::Key_Return);
          break;
        }
        case 1: {
          auto* option = qobject_cast<QRadioButton*>(
              FindControl(&card, CCardDlg::IDC_FIRST_OPTION + Below(3) * CCardDlg::IDC_OPTION_STEP + k));
          if (!option->isVisible() || !option->isEnabled()) continue;
          option->click();
          break;
        }
        case 2: {
          auto* list = qobject_cast<QComboBox*>(FindControl(&card, CCardDlg::IDC_FIRST_LIST + k));
          if (!list->isVisible() || !list->isEnabled() || list->count() == 0) continue;
          const int position = Below(list->count());
          list->setCurrentIndex(position);
          // setCurrentIndex alone does not emit activated, so the signal is emitted here as a
          // user's choice would.
          emit list->activated(position);
          break;
        }
        case 3: {
          auto* pages = ControlOf<QTabBar>(&card, CCardDlg::kPages);
          pages->setCurrentIndex(Below(pages->count()));
          // Page changes and moves to another record change no value and skip the check.
          continue;
        }
        default:
          ControlOf<QPushButton>(&card, Below(2) ? CCardDlg::kNext : CCardDlg::kPrevious)
              ->click();
          continue;
      }
      ProcessAll();
      const bool refused = messages.size() > shown;
      ExpectOnlyChanged(before, refused ? std::set<Cell>{} : std::set<Cell>{{record, field}}, "card");
    }
  }

  CFlexListDlg& m_editor;
  std::mt19937 m_random;
};

// Reads the whole file as bytes; a missing file gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The parameter is the window number of the table editor under test.
class Robustness : public testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override { EnsureQApplication(); }
};

TEST_P(Robustness, RandomEditsKeepRefusedValuesAndTheFileLoadsAgain) {
  const int32_t window = GetParam();
  DemoSession session;
  RandomEditor* current = nullptr;
  // The hook answers every box with Ok; messages raised while `current` is null, as while the
  // editor opens, are answered but not recorded.
  SetMessageBoxHook([&current](const MessageBoxRequest& request) {
    if (current) current->messages << request.text;
    return MsgAnswer::Ok;
  });
  CFlexListDlg* editor = session.Open(window);
  ASSERT_NE(editor, nullptr);
  // The seed comes from the window number, so a failure reported with its window repeats on a
  // rerun.
  RandomEditor random(*editor, static_cast<unsigned>(window) * 7919u);
  current = &random;
  for (int row = 0; row < editor->TableList()->count(); ++row) {
    editor->TableList()->setCurrentRow(row);
    for (int action = 0; action < kActionsPerTable && !HasFatalFailure(); ++action) random.Act();
    ASSERT_FALSE(HasFatalFailure()) << "table " << row << ", seed window " << window;
  }
  current = nullptr;
  SetMessageBoxHook(nullptr);

  // Saved (or refused, keeping the old file), the file loads again, and
  // what it loads saves to the same bytes.
  CEcrData* data = session.Data(window);
  // Save returns nonzero when it wrote the file; a refused save keeps the old file, which is read
  // next in either case.
  const bool saved = data->Save(nullptr) != 0;
  const std::wstring folder = data->m_strFolder;
  const std::string file = QString::fromStdWString(data->m_strFile).toStdString();
  const std::string written = ReadFile(QString::fromStdWString(folder).toStdString() + "/" + file);
  // Reset then SetFolder makes Load read the file from disk again rather than keep the edited
  // state.
  data->Reset();
  data->SetFolder(folder.c_str());
  ASSERT_EQ(data->Load(nullptr), 1) << (saved ? "the saved file" : "the kept file");
  TempFolder again;
  // Saving what was loaded into a fresh folder must give the same bytes as the file read from
  // disk.
  ASSERT_EQ(data->Save(again.WPath().c_str()), 1);
  EXPECT_EQ(again.Read(file), written);
}

// The same windows the function menu opens as table editors.
INSTANTIATE_TEST_SUITE_P(TableEditors, Robustness, testing::Values(17, 18, 19, 20, 21));

}  // namespace
