// Random mouse clicks and keys over every table of the register table
// editors (departments, PLUs, clerks, service mode, program mode), at a
// user's place: clicks on cells, typing with Enter, Tab or Esc, Delete on a
// range or a column, copy and paste, undo and redo, record cards opened from
// a row header, other tables, Update.
//
// The oracle is kept apart from the editor: it snapshots the bytes of every
// table before each action and compares them afterwards, field by field (the
// descriptors' offsets). A field may change only where the action aimed (the
// cells clicked, typed into, selected or pasted over, the fields touched on a
// card); such a change is an accepted entry. Undo and redo may only bring
// back values of accepted cells, and Update may only reorder whole rows (the
// PLU sort). At the end every file is loaded afresh and compared with the
// original file loaded afresh: each changed byte must lie in a field that an
// accepted entry changed.
//
// The seed is printed. A run takes a fixed seed unless
// ECR_RANDOM_EDITING_SEED=<n> replays another one or =random asks for a fresh
// one; ECR_RANDOM_EDITING_TRACE=1 lists the actions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <tuple>

#include "main_tool/editing/CardDlg.h"
#include "main_tool/editing/EcrGrid.h"
#include "main_tool/editing/EcrGridModel.h"
#include "main_tool/editing/FlexListDlg.h"
#include "main_tool/widgets/ControlId.h"
#include "testing/qt/EditingSupport.h"

namespace {

constexpr int32_t kFunctionMenu = 16;
constexpr int32_t kEditorWindows[] = {17, 18, 19, 20, 21};
constexpr int kActionsPerEditor = 1000;
constexpr char kSeedVariable[] = "ECR_RANDOM_EDITING_SEED";
constexpr unsigned kFixedSeed = 20261213;
constexpr char kTraceVariable[] = "ECR_RANDOM_EDITING_TRACE";  // set: each action on standard error

using Rows = std::vector<uint8_t>;

std::string Hex(const uint8_t* bytes, int count) {
  std::string text;
  char digits[4];
  for (int i = 0; i < count; ++i) {
    std::snprintf(digits, sizeof digits, "%02X", bytes[i]);
    text += digits;
  }
  return text;
}

// Fields that the service-mode data derive from others. A preset slot's
// "MAP#" names its key: an entry of the slot's department, or of page 1's
// "MAP#" or code, may change the "MAP#" of that slot (on every PLU page),
// and a save gives preset keys without a slot the free slots' "MAP#".
struct DerivedField {
  uint32_t table, field;
  std::vector<std::pair<uint32_t, uint32_t>> sources;  // (table id, field id) in the same row
};
const DerivedField kDerivedFields[] = {
    {1100, 1101, {{1100, 1101}, {1100, 1102}}},
    {1300, 1301, {{1300, 1301}, {1300, 1302}}},
    {1400, 1401, {{1300, 1301}, {1300, 1302}}},
    {1500, 1501, {{1300, 1301}, {1300, 1302}}},
};

// Where each field of a row lies: from its offset up to the next field's
// offset (or the row's end), so that padding belongs to the field before it.
std::vector<std::pair<int, int>> FieldExtents(const stTable_t& table) {
  const int fields = std::min(table.nFieldCount, MAX_TABLE_FIELDS);
  std::vector<std::pair<int, int>> extents(static_cast<size_t>(fields));
  for (int field = 0; field < fields; ++field) {
    int end = table.nRecordSize;
    for (int other = 0; other < fields; ++other)
      if (table.aFields[other].nOffset > table.aFields[field].nOffset)
        end = std::min(end, table.aFields[other].nOffset);
    extents[static_cast<size_t>(field)] = {table.aFields[field].nOffset, end};
  }
  return extents;
}

// One table as the oracle follows it. Rows are known by their origin: the
// row of the original file they started as, which moves with them when the
// PLU sort reorders the rows.
struct FollowedTable {
  stTable_t* table = nullptr;
  std::string name;
  std::vector<std::pair<int, int>> extents;
  std::vector<int> unusedBytes;           // offsets in a row that no field covers
  Rows original;                          // as loaded before any action
  std::vector<int> origin;                // row -> origin
  std::map<int, std::set<int>> accepted;  // origin -> fields an accepted entry changed
  std::vector<int> savedOrigin;           // the same at the last Update that succeeded
  std::map<int, std::set<int>> savedAccepted;

  int RowCount(const Rows& rows) const {
    return table->nRecordSize > 0 ? static_cast<int>(rows.size()) / table->nRecordSize : 0;
  }
  const uint8_t* Row(const Rows& rows, int row) const {
    return rows.data() + static_cast<size_t>(row) * table->nRecordSize;
  }

  // Fields whose bytes differ; -1 stands for bytes outside every field.
  std::vector<int> ChangedFields(const uint8_t* a, const uint8_t* b) const {
    std::vector<int> changed;
    for (size_t field = 0; field < extents.size(); ++field) {
      const auto [begin, end] = extents[field];
      if (!std::equal(a + begin, a + end, b + begin)) changed.push_back(static_cast<int>(field));
    }
    if (std::any_of(unusedBytes.begin(), unusedBytes.end(), [&](int byte) { return a[byte] != b[byte]; }))
      changed.push_back(-1);
    return changed;
  }
};

// (table, origin, field) of the cells an action aimed at.
using CellAims = std::set<std::tuple<const stTable_t*, int, int>>;

class EditingOracle {
 public:
  explicit EditingOracle(CEcrData& data) {
    for (int index = 0; index < data.GetTableCount(); ++index) {
      stTable_t* table = data.GetTable(index);
      if (!table || !table->pRows || table->nRecordSize <= 0) continue;
      FollowedTable followed;
      followed.table = table;
      followed.name = QString::fromWCharArray(table->szCaption).toStdString();
      followed.extents = FieldExtents(*table);
      for (int byte = 0; byte < table->nRecordSize; ++byte)
        if (std::none_of(followed.extents.begin(), followed.extents.end(), [byte](const std::pair<int, int>& extent) {
              return byte >= extent.first && byte < extent.second;
            }))
          followed.unusedBytes.push_back(byte);
      followed.original = RowBytes(*table);
      for (int row = 0; row < followed.RowCount(followed.original); ++row) followed.origin.push_back(row);
      followed.savedOrigin = followed.origin;
      m_tables.push_back(std::move(followed));
    }
  }

  int OriginOf(const stTable_t* table, int row) const {
    const FollowedTable* followed = Find(table);
    return followed && row >= 0 && row < static_cast<int>(followed->origin.size())
               ? followed->origin[static_cast<size_t>(row)]
               : -1;
  }

  void Before() {
    m_before.clear();
    for (const FollowedTable& followed : m_tables) m_before.push_back(RowBytes(*followed.table));
  }

  // After an action: the aimed cells that changed are accepted entries; any
  // other change is a fault, except that undo, redo and Update may move
  // whole rows and bring back values of accepted cells. An editor left open
  // (`pending`) may be committed by the action and its value overwritten in
  // the same action (a delete of its column): undo may bring that value back
  // although no snapshot shows it, so its cell counts as accepted.
  void After(const std::string& action, const CellAims& aim, const CellAims& pending, bool mayMoveRows) {
    for (const auto& [table, origin, field] : pending)
      for (FollowedTable& followed : m_tables)
        if (followed.table == table) followed.accepted[origin].insert(field);
    for (size_t t = 0; t < m_tables.size(); ++t) {
      FollowedTable& followed = m_tables[t];
      const Rows& before = m_before[t];
      const Rows after = RowBytes(*followed.table);
      if (after == before) continue;
      if (after.size() != before.size()) {
        ADD_FAILURE() << action << ": the row count of " << followed.name << " changed";
        continue;
      }
      std::vector<int> previous(followed.origin.size());  // row after -> row before
      for (size_t row = 0; row < previous.size(); ++row) previous[row] = static_cast<int>(row);
      if (mayMoveRows) previous = MatchRows(followed, before, after, aim);
      std::vector<int> origins(previous.size());
      for (size_t row = 0; row < previous.size(); ++row)
        origins[row] = followed.origin[static_cast<size_t>(previous[row])];
      for (size_t row = 0; row < previous.size(); ++row) {
        const int origin = origins[row];
        for (const int field :
             followed.ChangedFields(followed.Row(before, previous[row]), followed.Row(after, static_cast<int>(row)))) {
          if (field >= 0 && (aim.count({followed.table, origin, field}) ||
                             Derived(followed, origin, field, &aim, mayMoveRows, false))) {
            followed.accepted[origin].insert(field);
          } else if (!(field >= 0 && mayMoveRows && followed.accepted[origin].count(field))) {
            ADD_FAILURE() << action << " changed " << followed.name << " record " << row << " (file record " << origin
                          << ") field " << field << " that it did not aim at: "
                          << Hex(followed.Row(before, previous[row]), followed.table->nRecordSize) << " became "
                          << Hex(followed.Row(after, static_cast<int>(row)), followed.table->nRecordSize);
          }
        }
      }
      followed.origin = std::move(origins);
    }
  }

  // The file now holds the rows as they are.
  void MarkSaved() {
    for (FollowedTable& followed : m_tables) {
      followed.savedOrigin = followed.origin;
      followed.savedAccepted = followed.accepted;
    }
  }

  // `original` and `saved`: the rows of each followed table, loaded afresh
  // from the original file and from the file as the editor left it.
  void CheckFiles(const std::vector<Rows>& original, const std::vector<Rows>& saved) const {
    ASSERT_EQ(original.size(), m_tables.size());
    ASSERT_EQ(saved.size(), m_tables.size());
    for (size_t t = 0; t < m_tables.size(); ++t) {
      const FollowedTable& followed = m_tables[t];
      ASSERT_EQ(original[t], followed.original) << followed.name << ": the original file loads as it did";
      ASSERT_EQ(saved[t].size(), original[t].size()) << followed.name;
      const int sortField = followed.table->nSortField;
      for (int row = 0; row < followed.RowCount(saved[t]); ++row) {
        const int origin = followed.savedOrigin[static_cast<size_t>(row)];
        const auto found = followed.savedAccepted.find(origin);
        const std::set<int> none;
        const std::set<int>& accepted = found == followed.savedAccepted.end() ? none : found->second;
        const uint8_t* savedRow = followed.Row(saved[t], row);
        if (sortField >= 0 && accepted.count(sortField) && IsZero(followed, savedRow, sortField))
          continue;  // emptied: not in the file
        for (const int field : followed.ChangedFields(followed.Row(original[t], origin), savedRow))
          EXPECT_TRUE(field >= 0 && (accepted.count(field) || Derived(followed, origin, field, nullptr, false, true)))
              << followed.name << " record " << row << " (file record " << origin << ") field " << field
              << " differs from the original file, and no accepted entry changed it";
      }
    }
  }

  size_t AcceptedCells() const {
    size_t cells = 0;
    for (const FollowedTable& followed : m_tables)
      for (const auto& entry : followed.accepted) cells += entry.second.size();
    return cells;
  }

 private:
  const FollowedTable* Find(const stTable_t* table) const {
    for (const FollowedTable& followed : m_tables)
      if (followed.table == table) return &followed;
    return nullptr;
  }

  // Whether a change of the field may follow from accepted (or aimed) cells
  // it derives from: in the same row, or in any row when `anyRow` (a save).
  bool Derived(const FollowedTable& followed, int row, int field, const CellAims* aim, bool anyRow, bool saved) const {
    for (const DerivedField& rule : kDerivedFields) {
      if (rule.table != followed.table->uId ||
          static_cast<int>(rule.field) != static_cast<int>(followed.table->aFields[field].uId))
        continue;
      for (const auto& [tableId, fieldId] : rule.sources) {
        const FollowedTable* source = FindById(tableId);
        if (!source) continue;
        const int sourceField = FindField(*source->table, fieldId);
        for (const auto& [origin, fields] : saved ? source->savedAccepted : source->accepted)
          if ((anyRow || origin == row) && fields.count(sourceField)) return true;
        if (aim && aim->count({source->table, row, sourceField})) return true;
      }
    }
    return false;
  }

  const FollowedTable* FindById(uint32_t id) const {
    for (const FollowedTable& followed : m_tables)
      if (followed.table->uId == id) return &followed;
    return nullptr;
  }

  static bool IsZero(const FollowedTable& followed, const uint8_t* row, int field) {
    const auto [begin, end] = followed.extents[static_cast<size_t>(field)];
    return std::all_of(row + begin, row + end, [](uint8_t byte) { return byte == 0; });
  }

  // Which row before each row after came from: the same row when it is
  // unchanged, a row of the same bytes (a sort moved it), the same row when
  // its changes lie in accepted or aimed fields, else the closest row left.
  static std::vector<int> MatchRows(const FollowedTable& followed, const Rows& before, const Rows& after,
                                    const CellAims& aim) {
    const int rows = followed.RowCount(after);
    std::vector<int> previous(static_cast<size_t>(rows), -1);
    std::vector<bool> used(static_cast<size_t>(rows), false);
    const size_t size = static_cast<size_t>(followed.table->nRecordSize);
    const auto bytesOf = [&](const Rows& table, int row) {
      return std::string(reinterpret_cast<const char*>(followed.Row(table, row)), size);
    };
    const auto take = [&](int row, int from) {
      previous[static_cast<size_t>(row)] = from;
      used[static_cast<size_t>(from)] = true;
    };
    for (int row = 0; row < rows; ++row)
      if (bytesOf(before, row) == bytesOf(after, row)) take(row, row);
    std::multimap<std::string, int> unused;
    for (int row = 0; row < rows; ++row)
      if (!used[static_cast<size_t>(row)]) unused.emplace(bytesOf(before, row), row);
    for (int row = 0; row < rows; ++row) {
      if (previous[static_cast<size_t>(row)] >= 0) continue;
      const auto same = unused.find(bytesOf(after, row));
      if (same == unused.end()) continue;
      take(row, same->second);
      unused.erase(same);
    }
    for (int row = 0; row < rows; ++row) {
      if (previous[static_cast<size_t>(row)] >= 0 || used[static_cast<size_t>(row)]) continue;
      const int origin = followed.origin[static_cast<size_t>(row)];
      const auto accepted = followed.accepted.find(origin);
      bool explained = true;
      for (const int field : followed.ChangedFields(followed.Row(before, row), followed.Row(after, row)))
        explained = explained && field >= 0 &&
                    ((accepted != followed.accepted.end() && accepted->second.count(field)) ||
                     aim.count({followed.table, origin, field}));
      if (explained) take(row, row);
    }
    for (int row = 0; row < rows; ++row) {
      if (previous[static_cast<size_t>(row)] >= 0) continue;
      int best = -1;
      size_t bestDistance = SIZE_MAX;
      for (int from = 0; from < rows; ++from) {
        if (used[static_cast<size_t>(from)]) continue;
        const size_t distance = followed.ChangedFields(followed.Row(before, from), followed.Row(after, row)).size();
        if (distance < bestDistance || (distance == bestDistance && from == row)) {
          best = from;
          bestDistance = distance;
        }
      }
      take(row, best);
    }
    return previous;
  }

  std::vector<FollowedTable> m_tables;
  std::vector<Rows> m_before;
};

unsigned ChosenSeed() {
  const char* text = std::getenv(kSeedVariable);
  if (!text) return kFixedSeed;
  if (std::string(text) == "random") return std::random_device{}();
  return static_cast<unsigned>(std::strtoul(text, nullptr, 10));
}

// A user at one table editor: every action goes through the mouse and the
// keyboard, to whatever widget has the focus.
class RandomUser {
 public:
  RandomUser(CFlexListDlg& editor, EditingOracle& oracle, std::mt19937& random, QStringList& messages)
      : m_editor(editor), m_oracle(oracle), m_random(random), m_messages(messages) {}

  void Act() {
    int total = 0;
    for (const WeightedAction& entry : kMix) total += entry.weight;
    int pick = Below(total);
    for (const WeightedAction& entry : kMix) {
      if (pick < entry.weight) return Perform(entry.action);
      pick -= entry.weight;
    }
  }
  void UpdateNow() { Perform(Action::Update); }
  void ShowTable(int row) {
    m_nNextTable = row;
    Perform(Action::SwitchTable);
  }

 private:
  // Which actions a user takes how often.
  enum class Action {
    Click,
    Type,
    DeleteRange,
    DeleteColumn,
    CopyAndPaste,
    PasteTyped,
    History,
    Card,
    SwitchTable,
    Update
  };
  struct WeightedAction {
    Action action;
    int weight;
  };
  static constexpr WeightedAction kMix[] = {
      {Action::Click, 22},        {Action::Type, 30},      {Action::DeleteRange, 8}, {Action::DeleteColumn, 4},
      {Action::CopyAndPaste, 10}, {Action::PasteTyped, 4}, {Action::History, 10},    {Action::Card, 5},
      {Action::SwitchTable, 4},   {Action::Update, 3}};

  std::string Do(Action action, CellAims& aim) {
    switch (action) {
      case Action::Click:
        return ClickCell(aim);
      case Action::Type:
        return TypeIntoFocusCell(aim);
      case Action::DeleteRange:
        return DeleteRange(aim);
      case Action::DeleteColumn:
        return DeleteColumn(aim);
      case Action::CopyAndPaste:
        return CopyAndPaste(aim);
      case Action::PasteTyped:
        return PasteTyped(aim);
      case Action::History:
        return StepHistory();
      case Action::Card:
        return EditOnCard(aim);
      case Action::SwitchTable:
        return SwitchTable();
      case Action::Update:
        return Update();
    }
    return std::string();
  }

  void Perform(Action action) {
    m_oracle.Before();
    CellAims pending;
    AimAtOpenEditor(pending);
    CellAims aim = pending;
    const std::string done = Do(action, aim);
    ProcessAll();
    if (std::getenv(kTraceVariable)) Trace(done, aim);
    // Undo and redo restore whole rows; Update sorts the PLUs.
    m_oracle.After(done, aim, pending, action == Action::History || action == Action::Update);
    if (action == Action::Update && UpdateSucceeded()) m_oracle.MarkSaved();
    m_messages.clear();
  }

  // The success message may go on with rows the save left out.
  bool UpdateSucceeded() const {
    return std::any_of(m_messages.begin(), m_messages.end(),
                       [](const QString& message) { return message.startsWith(QStringLiteral("Update Success")); });
  }

  void Trace(const std::string& action, const CellAims& aim) {
    std::string cells;
    for (const auto& [table, origin, field] : aim) cells += " " + std::to_string(origin) + ":" + std::to_string(field);
    std::fprintf(stderr, "%s [%s]%s %s\n", action.c_str(),
                 QString::fromWCharArray(Grid().Table()->szCaption).toStdString().c_str(), cells.c_str(),
                 m_messages.join(QLatin1Char('|')).toStdString().c_str());
  }

  CEcrGrid& Grid() { return *m_editor.Grid(); }
  QAbstractItemModel& Model() { return *Grid().model(); }
  int Below(int limit) { return limit <= 0 ? 0 : std::uniform_int_distribution<int>(0, limit - 1)(m_random); }

  std::vector<int> ShownColumns() {
    std::vector<int> columns;
    for (int column = 0; column < Model().columnCount(); ++column)
      if (!Grid().isColumnHidden(column)) columns.push_back(column);
    return columns;
  }
  QModelIndex AnyCell() {
    const std::vector<int> columns = ShownColumns();
    if (columns.empty() || Model().rowCount() == 0) return {};
    return Model().index(Below(Model().rowCount()),
                         columns[static_cast<size_t>(Below(static_cast<int>(columns.size())))]);
  }
  void AimAt(CellAims& aim, const QModelIndex& cell) {
    if (cell.isValid()) aim.insert({Grid().Table(), m_oracle.OriginOf(Grid().Table(), cell.row()), cell.column()});
  }
  // An editor left open may be committed by whatever comes next.
  void AimAtOpenEditor(CellAims& aim) {
    if (Grid().indexWidget(Grid().currentIndex())) AimAt(aim, Grid().currentIndex());
  }
  // The columns on display from `column` rightwards, `count` of them.
  std::vector<int> ShownColumnsFrom(int column, int count) {
    std::vector<int> columns;
    for (const int shown : ShownColumns())
      if (shown >= column && static_cast<int>(columns.size()) < count) columns.push_back(shown);
    return columns;
  }

  void Click(const QModelIndex& cell, Qt::KeyboardModifiers modifiers = {}) {
    Grid().scrollTo(cell);
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, modifiers, Grid().visualRect(cell).center());
  }
  // The grid or its cell editor has the keyboard.
  bool HasGridFocus() {
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == &Grid() || Grid().isAncestorOf(focus));
  }
  static QWidget* FocusOr(QWidget* fallback) {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : fallback;
  }
  // A key as the keyboard delivers it: the press may close the widget that
  // had the focus, so the release goes to the next one.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyPress(FocusOr(&Grid()), key, modifiers);
    QTest::keyRelease(FocusOr(&Grid()), key, modifiers);
  }
  void Key(char character) {
    QTest::keyPress(FocusOr(&Grid()), character);
    QTest::keyRelease(FocusOr(&Grid()), character);
  }
  void Type(const QString& text) {
    for (const QChar character : text) Key(character.toLatin1());
  }
  Qt::Key AnyEnd() {
    const int pick = Below(4);
    return pick < 2 ? Qt::Key_Return : pick == 2 ? Qt::Key_Tab : Qt::Key_Escape;
  }

  // Digits, letters, signs, values just outside the field's range, too long.
  QString AnyText(const stField_t* field) {
    switch (Below(7)) {
      case 0:
        return QString::number(Below(10));
      case 1:
        return QString::number(Below(100000));
      case 2: {
        if (!field) return QStringLiteral("7");
        const double bound = Below(2) ? field->dMin : field->dMax;
        return QString::number(static_cast<long long>(bound) + Below(3) - 1);
      }
      case 3: {
        QString text;
        for (int n = 1 + Below(20); n > 0; --n)
          text += QLatin1Char(static_cast<char>(Below(2) ? 'A' + Below(26) : 'a' + Below(26)));
        return text;
      }
      case 4: {
        static const char* const kOdd[] = {"-1",  "-0", "1.5", "0.001", "99999999999999999",
                                           "12a", "+3", " 4",  "1e3",   "-999999.999"};
        return QString::fromLatin1(kOdd[Below(static_cast<int>(std::size(kOdd)))]);
      }
      case 5: {
        QString text;
        for (int n = 1 + Below(30); n > 0; --n) text += QLatin1Char(static_cast<char>(0x20 + Below(0x5F)));
        return text;
      }
      default:
        return QString::number(Below(3));
    }
  }
  const stField_t* FieldOf(const QModelIndex& cell) {
    return cell.isValid() && Grid().Table() ? &Grid().Table()->aFields[cell.column()] : nullptr;
  }

  std::string ClickCell(CellAims& aim) {
    const QModelIndex cell = AnyCell();
    if (!cell.isValid()) return "click";
    AimAt(aim, cell);  // a click on the focus cell opens its editor
    Click(cell);
    return "click";
  }

  std::string TypeIntoFocusCell(CellAims& aim) {
    if (Below(3) > 0 || !HasGridFocus()) ClickCell(aim);
    const QModelIndex cell = Grid().currentIndex();
    AimAt(aim, cell);
    Type(AnyText(FieldOf(cell)));
    Key(AnyEnd());
    return "typing";
  }

  // A range from a click to a shift-click. A click inside a range already
  // selected opens the cell's editor and keeps that range, as the grid shows.
  bool SelectRange(CellAims& aim) {
    const QModelIndex first = AnyCell();
    if (!first.isValid()) return false;
    const std::vector<int> columns = ShownColumnsFrom(first.column(), 1 + Below(3));
    const QModelIndex last =
        Model().index(std::min(first.row() + 1 + Below(4), Model().rowCount()) - 1, columns.back());
    AimAt(aim, first);
    Click(first);
    Click(last, Qt::ShiftModifier);
    return true;
  }
  void AimAtBlock(CellAims& aim, int top, int rows, const std::vector<int>& columns) {
    for (int row = top; row < top + rows && row < Model().rowCount(); ++row)
      for (const int column : columns) AimAt(aim, Model().index(row, column));
  }
  void AimAtSelection(CellAims& aim) {
    for (const QModelIndex& cell : Grid().selectionModel()->selectedIndexes())
      if (!Grid().isColumnHidden(cell.column())) AimAt(aim, cell);
  }

  std::string DeleteRange(CellAims& aim) {
    if (!SelectRange(aim)) return "delete";
    AimAtSelection(aim);
    Key(Qt::Key_Delete);
    return "delete of a range";
  }

  std::string DeleteColumn(CellAims& aim) {
    const QModelIndex cell = AnyCell();
    if (!cell.isValid()) return "delete";
    QHeaderView* header = Grid().horizontalHeader();
    Grid().scrollTo(cell);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(cell.column()) + header->sectionSize(cell.column()) / 2,
                             header->height() / 2));
    AimAtSelection(aim);
    Key(Qt::Key_Delete);
    return "delete of a column";
  }

  // Pastes after a click on a cell: from the top left cell of the selection
  // on display, over as many cells as the clipboard holds.
  void PasteAtAnyCell(CellAims& aim) {
    const QModelIndex clicked = AnyCell();
    if (!clicked.isValid()) return;
    AimAt(aim, clicked);
    Click(clicked);
    QModelIndex origin = Grid().currentIndex();
    const QModelIndexList selected = Grid().selectionModel()->selectedIndexes();
    if (!selected.isEmpty()) {
      int top = Model().rowCount(), left = Model().columnCount();
      for (const QModelIndex& cell : selected) {
        top = std::min(top, cell.row());
        left = std::min(left, cell.column());
      }
      origin = Model().index(top, left);
    }
    QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (int line = 0; line < lines.size(); ++line)
      AimAtBlock(aim, origin.row() + line, 1,
                 ShownColumnsFrom(origin.column(), static_cast<int>(lines[line].split(QLatin1Char('\t')).size())));
    Key(Qt::Key_V, Qt::ControlModifier);
  }

  std::string CopyAndPaste(CellAims& aim) {
    if (!SelectRange(aim)) return "copy";
    Key(Qt::Key_C, Qt::ControlModifier);
    PasteAtAnyCell(aim);
    return "copy and paste";
  }

  // Text from elsewhere: a few lines of cells, any values.
  std::string PasteTyped(CellAims& aim) {
    QStringList lines;
    for (int line = 1 + Below(3); line > 0; --line) {
      QStringList cells;
      for (int cell = 1 + Below(3); cell > 0; --cell) cells << AnyText(nullptr).remove(QLatin1Char('\t'));
      lines << cells.join(QLatin1Char('\t'));
    }
    QApplication::clipboard()->setText(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    PasteAtAnyCell(aim);
    return "paste of typed text";
  }

  std::string StepHistory() {
    if (Below(3) > 0) {
      Key(Qt::Key_Z, Qt::ControlModifier);
      return "undo";
    }
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    return "redo";
  }

  std::string SwitchTable() {
    QListWidget* list = m_editor.TableList();
    QListWidgetItem* item = list->item(m_nNextTable >= 0 ? m_nNextTable : Below(list->count()));
    m_nNextTable = -1;
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    return "switch of tables";
  }

  std::string Update() {
    QPushButton* update = m_editor.Button(CFlexListDlg::kUpdate);
    QTest::mouseClick(update, Qt::LeftButton, {}, update->rect().center());
    return "Update";
  }

  // A right click on a row header opens the record card of that row; a few
  // entries, list choices, option buttons, pages and records there, then Close.
  std::string EditOnCard(CellAims& aim) {
    const QModelIndex cell = AnyCell();
    if (!cell.isValid()) return "card";
    Grid().scrollTo(cell);
    QHeaderView* rowHeader = Grid().verticalHeader();
    const QPoint place(rowHeader->width() / 2,
                       rowHeader->sectionViewportPosition(cell.row()) + rowHeader->sectionSize(cell.row()) / 2);
    stTable_t* table = Grid().Table();
    const bool shown = WithModalDialog([&] { QTest::mouseClick(rowHeader->viewport(), Qt::RightButton, {}, place); },
                                       [&](QWidget* modal) { UseCard(qobject_cast<CCardDlg*>(modal), table, aim); });
    EXPECT_TRUE(shown) << "no record card came up";
    // The window manager gives the focus back to the editor.
    m_editor.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&m_editor));
    return "record card";
  }

  void UseCard(CCardDlg* card, stTable_t* table, CellAims& aim) {
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowActive(card));
    const auto aimAt = [&](int k) {
      aim.insert({table, m_oracle.OriginOf(table, card->RecordNumber() - 1), card->FieldOfRow(k)});
    };
    for (int step = 1 + Below(6); step > 0; --step) {
      const int k = Below(CCardDlg::kRowsPerPage);
      switch (Below(6)) {
        case 0:
        case 1: {
          auto* entry = qobject_cast<QLineEdit*>(FindControl(card, CCardDlg::IDC_FIRST_ENTRY + k));
          if (!entry || !entry->isVisible() || !entry->isEnabled()) break;
          aimAt(k);
          QTest::mouseClick(entry, Qt::LeftButton);
          QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
          for (const QChar character : AnyText(&table->aFields[card->FieldOfRow(k)]))
            QTest::keyClick(entry, character.toLatin1());
          QTest::keyClick(entry, Below(2) ? Qt::Key_Return : Qt::Key_Tab);
          break;
        }
        case 2: {
          auto* list = qobject_cast<QComboBox*>(FindControl(card, CCardDlg::IDC_FIRST_LIST + k));
          if (!list || !list->isVisible() || !list->isEnabled()) break;
          aimAt(k);
          list->setFocus(Qt::TabFocusReason);
          QTest::keyClick(list, Below(2) ? Qt::Key_Down : Qt::Key_Up);
          break;
        }
        case 3: {
          auto* option = qobject_cast<QRadioButton*>(FindControl(
              card, CCardDlg::IDC_FIRST_OPTION + Below(CCardDlg::kOptionCount) * CCardDlg::IDC_OPTION_STEP + k));
          if (!option || !option->isVisible() || !option->isEnabled()) break;
          aimAt(k);
          QTest::mouseClick(option, Qt::LeftButton);
          break;
        }
        case 4: {
          auto* pages = ControlOf<QTabBar>(card, CCardDlg::kPages);
          QTest::mouseClick(pages, Qt::LeftButton, {}, pages->tabRect(Below(pages->count())).center());
          break;
        }
        default: {
          QPushButton* button = ControlOf<QPushButton>(card, Below(2) ? CCardDlg::kNext : CCardDlg::kPrevious);
          if (button->isEnabled()) QTest::mouseClick(button, Qt::LeftButton);
        }
      }
      ProcessAll();
    }
    // A refused entry keeps the card once; the second Close leaves it.
    QPushButton* close = ControlOf<QPushButton>(card, CCardDlg::kClose);
    for (int attempt = 0; attempt < 3 && card->isVisible(); ++attempt) {
      if (Below(2))
        QTest::mouseClick(close, Qt::LeftButton);
      else
        QTest::keyClick(card, Qt::Key_Escape);
      ProcessAll();
    }
    EXPECT_FALSE(card->isVisible()) << "the record card did not close";
    if (card->isVisible()) card->done(0);
  }

  CFlexListDlg& m_editor;
  EditingOracle& m_oracle;
  std::mt19937& m_random;
  QStringList& m_messages;
  int m_nNextTable = -1;  // the list entry the next switch clicks; -1 for any
};

std::vector<Rows> FreshRows(CEcrData& data, const std::wstring& folder) {
  data.Reset();
  data.SetFolder(folder.c_str());
  EXPECT_EQ(data.Load(nullptr), 1) << QString::fromStdWString(folder).toStdString();
  std::vector<Rows> rows;
  for (int index = 0; index < data.GetTableCount(); ++index) {
    const stTable_t* table = data.GetTable(index);
    if (table && table->pRows && table->nRecordSize > 0) rows.push_back(RowBytes(*table));
  }
  return rows;
}

TEST(RandomEditing, EveryChangedByteOfEverySavedFileBelongsToAnAcceptedEntry) {
  EnsureQApplication();
  const unsigned seed = ChosenSeed();
  std::printf("random editing seed %u (replay with %s=%u)\n", seed, kSeedVariable, seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  DemoSession session;
  QStringList messages;
  SetMessageBoxHook([&messages](const MessageBoxRequest& request) {
    messages << request.text;
    if (request.buttons == MsgButtons::SaveDiscardCancel) return MsgAnswer::Discard;
    return request.buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
  });

  const std::string kept = session.Work().Path("Original");
  std::map<int32_t, std::unique_ptr<EditingOracle>> oracles;
  int actions = 0;
  for (const int32_t window : kEditorWindows) {
    SCOPED_TRACE("window " + std::to_string(window));
    CEcrData* data = session.Data(window);
    ASSERT_NE(data, nullptr);
    CFlexListDlg* editor = session.Open(window);
    ASSERT_NE(editor, nullptr);
    const std::string file = QString::fromStdWString(data->m_strFile).toStdString();
    session.Work().Write("Original/" + file, session.DataFile(file));
    editor->resize(1000, 600);
    editor->show();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    auto oracle = std::make_unique<EditingOracle>(*data);
    RandomUser user(*editor, *oracle, random, messages);
    // Every table of the editor in turn, with random switches in between.
    const int tables = editor->TableList()->count();
    for (int row = 0; row < tables && !testing::Test::HasFailure(); ++row) {
      user.ShowTable(row);
      const int share = kActionsPerEditor / tables + (row < kActionsPerEditor % tables ? 1 : 0);
      for (int action = 0; action < share && !testing::Test::HasFailure(); ++action, ++actions) user.Act();
      if (session.App().CurrentWindow() != editor) break;
    }
    if (session.App().CurrentWindow() == editor) user.UpdateNow();
    ASSERT_FALSE(testing::Test::HasFailure()) << "after " << actions << " actions";
    ASSERT_EQ(session.App().CurrentWindow(), editor) << "the editor is still open";
    std::printf("window %d: %zu cells changed by accepted entries\n", window, oracle->AcceptedCells());
    oracles[window] = std::move(oracle);
    session.App().ShowWindow(kFunctionMenu);  // unsaved work is discarded
    ProcessAll();
  }
  SetMessageBoxHook(nullptr);
  EXPECT_GE(actions, 5000);

  for (const int32_t window : kEditorWindows) {
    SCOPED_TRACE("window " + std::to_string(window));
    CEcrData& data = *session.Data(window);
    const std::wstring folder = data.m_strFolder;
    const std::vector<Rows> original = FreshRows(data, QString::fromStdString(kept).toStdWString());
    const std::vector<Rows> saved = FreshRows(data, folder);
    oracles[window]->CheckFiles(original, saved);
  }
}

}  // namespace
