/*
 * Runs one table editor window. A list on the left holds the data object's tables that pass the
 * display level, and the grid shows the table selected there. m_lstTableMap maps each list row to
 * a table index, and m_lstChangedTables, kept the same length, marks the rows changed since the
 * last save with " *". Edits, record cards, CSV imports and undo steps all pass through the grid
 * model's history, so the object's change count decides what is unsaved. Update saves and reports
 * rows left out or keys taken twice; Sort, Dump, History and, in the report viewer, a day filter
 * act on the same list and grid.
 */
#include "main_tool/editing/FlexListDlg.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolTip>
#include <memory>

#include "common/KeyedRecords.h"
#include "common/TableImport.h"
#include "history/History.h"
#include "main_tool/editing/CardDlg.h"
#include "main_tool/editing/DateFilter.h"
#include "main_tool/editing/EcrGrid.h"
#include "main_tool/editing/EcrGridModel.h"
#include "main_tool/editing/HistoryDlg.h"
#include "main_tool/editing/ValueEntry.h"
#include "main_tool/widgets/CaptionFont.h"
#include "main_tool/widgets/ControlId.h"
#include "main_tool/widgets/KeptVersions.h"
#include "main_tool/widgets/MessageBox.h"
#include "main_tool/widgets/ScreenRegistry.h"
#include "main_tool/widgets/UmEvents.h"
#include "model_library/contract/EcrCsv.h"
#include "platform/FileSystem.h"

namespace {

constexpr int kTemplateWidth = 640;
constexpr int kTemplateHeight = 440;
// A grid of a dozen columns and twenty rows.
constexpr QSize kUsefulSize(900, 600);
// The window that Back, and every failed Initialise, asks the shell to show.
constexpr int32_t kFunctionMenu = 16;
constexpr int kRecordListLevel = 98;  // tables that accept a CSV import
// Level names are read from these captions of window 0, in order, stopping at the first one that
// is missing.
constexpr int kFirstLevelCaption = 11;
constexpr int kLastLevelCaption = 15;
// A header tip of this many characters or more is not shown.
constexpr int kTipTextLimit = 80;
constexpr int kRefusalsInMessage = 10;
constexpr int32_t kReportViewer = 24;
// The report viewer's choice of days takes the top of the table list's place.
constexpr QRect kDateFilterPlace(10, 10, 170, 52);
constexpr int kDateFilterGap = 6;
constexpr int32_t kFromCaption = 10;
constexpr int32_t kToCaption = 11;
// Each row list names at most this many row numbers, and each table lists at most this many
// duplicate keys, before an ellipsis.
constexpr int kRowsInMessage = 10;
// Messages after Update, besides the template's: rows left out for want of
// a key (several, one), and a key that several rows hold.
constexpr int32_t kLeftOutRowsCaption = 21;
constexpr int32_t kLeftOutRowCaption = 22;
constexpr int32_t kDuplicateKeyCaption = 23;

// The buttons; captions are bound in this order.
const CControlDef* const kButtons[] = {&CFlexListDlg::kSort, &CFlexListDlg::kImportCsv, &CFlexListDlg::kUpdate,
                                       &CFlexListDlg::kBack, &CFlexListDlg::kDump, &CFlexListDlg::kHistory};

const QString kDumpFilter = QStringLiteral("Text Files (*.txt);;Csv Files (*.csv);;All Files (*)");

// The wait cursor, shown while a handler works on the whole table.
class CWaitCursor {
 public:
  // Being non-copyable, each object restores the cursor exactly once, when its scope ends, on
  // every path out of that scope.
  CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
};

// Row numbers as the grid shows them: "15, 40", the first few and "…".
QString RowNumbers(const std::vector<int>& rows) {
  // Converts to the grid's 1-based numbers. Example: rows {14, 39} give "15, 40"; twelve rows give
  // the first ten numbers followed by "…".
  QStringList numbers;
  for (size_t i = 0; i < rows.size() && i < static_cast<size_t>(kRowsInMessage); ++i)
    numbers << QString::number(rows[i] + 1);
  if (rows.size() > static_cast<size_t>(kRowsInMessage)) numbers << QStringLiteral("\u2026");
  return numbers.join(QStringLiteral(", "));
}

}  // namespace

// Controls are built first, since the date filter moves the table list and the captions bind to
// the buttons. Initialise runs last, because it may give up and return to the function menu.
CFlexListDlg::CFlexListDlg(const CScreenContext& context, int32_t windowNumber, CEcrData* dataObject)
    : CEcrDialog(context, kTemplateId, windowNumber), m_pData(dataObject) {
  BuildControls();
  // Only the report viewer window whose object is a CSV report store gets the day filter.
  if (windowNumber == kReportViewer && dataObject && dataObject->m_nKind == KIND_CSV_REPORTS) BuildDateFilter();
  SetTemplateSize(kTemplateWidth, kTemplateHeight);
  SetUsefulSize(kUsefulSize);
  setWindowTitle(Context().strTitle);
  for (const CControlDef* button : kButtons) BindCaption(*button);
  FillLevelList();
  // The level list is filled but never shown. Its current index is the level that every grid load
  // passes on.
  m_pLevels->hide();
  Button(kDump)->hide();
  Initialise();
}

void CFlexListDlg::BuildControls() {
  m_pTables = PlaceControl<QListWidget>(this, kTableList);
  m_pTables->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_pGrid = PlaceControl<CEcrGrid>(this, kGrid, Context());
  // With mouse tracking on, the header's viewport gets move events with no button pressed, so the
  // tip logic in eventFilter can follow the pointer.
  m_pGrid->horizontalHeader()->viewport()->setMouseTracking(true);
  m_pGrid->horizontalHeader()->viewport()->installEventFilter(this);
  m_pLevels = PlaceControl<QComboBox>(this, kLevelList);
  const std::pair<const CControlDef*, void (CFlexListDlg::*)()> handlers[] = {
      {&kSort, &CFlexListDlg::OnSort},     {&kImportCsv, &CFlexListDlg::OnImportCsv},
      {&kUpdate, &CFlexListDlg::OnUpdate}, {&kBack, &CFlexListDlg::OnBack},
      {&kDump, &CFlexListDlg::OnDump},     {&kHistory, &CFlexListDlg::OnHistory}};
  for (const auto& [def, handler] : handlers) {
    auto* button = PlaceControl<QPushButton>(this, *def);
    // No button becomes the default just by taking the focus, so Enter keeps going to Back.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, handler);
  }
  // Enter in the table list acts as Back.
  Button(kBack)->setDefault(true);
  // The row number is ignored here; OnTableSelected looks the row up again through
  // SelectedTableIndex.
  connect(m_pTables, &QListWidget::currentRowChanged, this, [this] { OnTableSelected(); });
  // Every dataChanged from the model counts, including a single entered cell and a full
  // RefreshValues.
  connect(m_pGrid->Model(), &QAbstractItemModel::dataChanged, this, [this] { MarkTableChanged(); });
  // An undo or redo in the grid reports the table it stepped, so the marks and the displayed table
  // can follow it.
  connect(m_pGrid, &CEcrGrid::historyStepped, this, &CFlexListDlg::OnHistoryStepped);
  const std::pair<QKeySequence, void (CFlexListDlg::*)()> finds[] = {
      {QKeySequence::Find, &CFlexListDlg::OnFind},
      {QKeySequence(Qt::Key_F3), &CFlexListDlg::OnFindNext},
      {QKeySequence(Qt::SHIFT | Qt::Key_F3), &CFlexListDlg::OnFindPrevious}};
  for (const auto& [keys, handler] : finds) {
    auto* shortcut = new QShortcut(keys, this);
    // The shortcuts work while the focus is anywhere inside this window, in the grid or in the
    // list, and not in other windows.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, handler);
  }
}

void CFlexListDlg::BuildDateFilter() {
  m_pDateFilter = PlaceControl<CDateFilter>(this, 0, kDateFilterPlace);
  // The list keeps its width and bottom, and its top moves down by the filter's height plus the
  // gap: 52 + 6 = 58 pixels.
  m_pTables->setGeometry(kTableList.rect.adjusted(0, kDateFilterPlace.height() + kDateFilterGap, 0, 0));
  BindCaption(m_pDateFilter->FromBox(), kFromCaption);
  BindCaption(m_pDateFilter->ToLabel(), kToCaption);
  connect(m_pDateFilter, &CDateFilter::Changed, this, [this] { ApplyDateFilter(); });
}

void CFlexListDlg::ListCaptions(const QStringList& captions) {
  // In one insertion: the list lays its items out once, not once per table.
  m_pTables->addItems(captions);
  // Other kinds of object, and empty lists, keep the list's usual measuring of each item.
  if (m_pData->m_nKind != KIND_CSV_REPORTS || captions.isEmpty()) return;
  // A long history is laid out without measuring every item: all items get
  // the size of the last one (the one a list of uniform items measures),
  // made as wide as the widest. A report's captions differ only in their
  // digits, which are equally wide, so the longest caption of each text
  // before the last space stands for all of them.
  QHash<QStringView, int> longest;
  for (int row = 0; row < captions.size(); ++row) {
    const QString& caption = captions[row];
    // The key is the caption up to and including its last space: "Daily 12" and "Daily 3" share
    // "Daily ". A caption without a space gets lastIndexOf -1 + 1 = 0, so all such captions share
    // one empty key.
    const QStringView report = QStringView(caption).left(caption.lastIndexOf(u' ') + 1);
    const auto found = longest.find(report);
    if (found == longest.end()) longest.insert(report, row);
    else if (captions[*found].size() < caption.size()) *found = row;
  }
  const int last = static_cast<int>(captions.size()) - 1;
  // The last item's height is kept, and its width grows to the widest of the longest caption of
  // each key.
  QSize size = m_pTables->sizeHintForIndex(m_pTables->model()->index(last, 0));
  for (const int row : longest)
    size.setWidth(std::max(size.width(), m_pTables->sizeHintForIndex(m_pTables->model()->index(row, 0)).width()));
  m_pTables->item(last)->setSizeHint(size);
  m_pTables->setUniformItemSizes(true);
}

// Taken once, before the first filtering, while the list still holds every table. For each row it
// keeps the table index, the caption as listed and the table's day. The day stays 0 when GetCsvDay
// does not set it.
void CFlexListDlg::KeepViewerTables() {
  auto* store = static_cast<CEcrCsv*>(m_pData);
  m_lstViewerTables.reserve(m_lstTableMap.size());
  for (size_t row = 0; row < m_lstTableMap.size(); ++row) {
    int day = 0;
    store->GetCsvDay(m_lstTableMap[row], &day);
    m_lstViewerTables.push_back({m_lstTableMap[row], m_pTables->item(static_cast<int>(row))->text(), day});
  }
}

// The list is rebuilt from the full snapshot, keeping only the days the filter shows. The change
// marks start again as false for the new rows.
void CFlexListDlg::ApplyDateFilter() {
  if (m_lstViewerTables.empty()) KeepViewerTables();
  const int selected = SelectedTableIndex();
  std::vector<int32_t> shown;
  QStringList captions;
  for (const ListedTable& table : m_lstViewerTables) {
    if (!m_pDateFilter->Shows(table.day)) continue;
    shown.push_back(table.index);
    captions << table.caption;
  }
  {
    // Blocked because m_lstTableMap still describes the old rows here. A currentRowChanged during
    // clear or insertion would look up the wrong table.
    const QSignalBlocker quiet(m_pTables);
    m_pTables->clear();
    ListCaptions(captions);
  }
  m_lstTableMap = std::move(shown);
  m_lstChangedTables.assign(m_lstTableMap.size(), false);
  const auto kept = std::find(m_lstTableMap.begin(), m_lstTableMap.end(), selected);
  if (kept != m_lstTableMap.end()) {
    // Still on display in the grid.
    const QSignalBlocker quiet(m_pTables);
    // The table shown stays selected without a reload.
    m_pTables->setCurrentRow(static_cast<int>(kept - m_lstTableMap.begin()));
  } else if (!m_lstTableMap.empty()) {
    // Not blocked: the row change runs OnTableSelected, which loads this table and may post a
    // record card.
    m_pTables->setCurrentRow(0);
  } else {
    m_pGrid->Empty();
    ShowTableButtons(nullptr);
  }
}

// The prompt opens with the last search text. When it is cancelled or left empty, the old text
// stays for F3.
void CFlexListDlg::OnFind() {
  bool confirmed = false;
  const QString text = QInputDialog::getText(this, QStringLiteral("Find"), QStringLiteral("Code or text:"),
                                             QLineEdit::Normal, m_strFind, &confirmed);
  if (!confirmed || text.isEmpty()) return;
  m_strFind = text;
  Find(true);
}

void CFlexListDlg::OnFindNext() { Find(true); }
void CFlexListDlg::OnFindPrevious() { Find(false); }

// F3 or Shift+F3 before any search opens the prompt. OnFind calls back here only with a non-empty
// text, so the two calls cannot loop.
void CFlexListDlg::Find(bool forward) {
  if (m_strFind.isEmpty()) {
    OnFind();
    return;
  }
  if (!m_pGrid->FindText(m_strFind, forward))
    EcrMessageBox(this, QStringLiteral("\"%1\" was not found.").arg(m_strFind), MsgButtons::Ok, MsgIcon::Information);
  else
    m_pGrid->setFocus();
}

QPushButton* CFlexListDlg::Button(const CControlDef& def) const { return ControlOf<QPushButton>(this, def); }

void CFlexListDlg::FillLevelList() {
  for (int32_t caption = kFirstLevelCaption; caption <= kLastLevelCaption; ++caption) {
    const S_ECR_CAP* level = Context().Caption(0, caption);
    if (!level) break;
    m_pLevels->addItem(CaptionToDisplay(level->text));
  }
  const int level = Context().nLevel;
  // The level is an index into this list. A level outside it selects nothing, so SelectedLevel
  // gives -1 and the grid shows every field.
  m_pLevels->setCurrentIndex(level >= 0 && level < m_pLevels->count() ? level : -1);
}

int CFlexListDlg::SelectedLevel() const { return m_pLevels->currentIndex(); }

// With no object, or no table at the current level, the window leaves for the menu with caption 5
// or 8. Otherwise the first row is selected silently and its table is loaded here directly, so
// OnTableSelected does not load it a second time.
void CFlexListDlg::Initialise() {
  if (!m_pData) {
    LeaveForMenu(5, L"There is no pertinent data");
    return;
  }
  if (!m_pData->m_bLoaded) m_pData->Load(nullptr);
  if (!FillTableList()) {
    LeaveForMenu(8, L"There is no data that can be displayed at the current level");
    return;
  }
  {
    const QSignalBlocker quiet(m_pTables);
    m_pTables->setCurrentRow(0);
  }
  stTable_t* first = m_pData->GetTable(m_lstTableMap.front());
  const bool shown = m_pGrid->LoadTable(first, SelectedLevel()) != 0;
  // Saving is offered only for register kinds that loaded and whose first table is shown; Dump is
  // offered for every shown table except CSV reports.
  Button(kUpdate)->setEnabled(shown && m_pData->m_bLoaded &&
                                 (m_pData->m_nKind == KIND_REGISTER || m_pData->m_nKind == KIND_REGISTER_ALT));
  Button(kDump)->setVisible(shown && m_pData->m_nKind != KIND_CSV_REPORTS);
  ShowHistoryButton();
  ShowTableButtons(shown ? first : nullptr);
  if (Context().bAutoPopup) PostRecordCard();
}

bool CFlexListDlg::FillTableList() {
  // Levels compare unsigned: a negative display level hides every table.
  const auto level = static_cast<uint32_t>(Context().nLevel);
  std::vector<std::wstring> csvCaptions;
  std::vector<int> csvLevels;
  // The CSV store lists a long history in one call, each report's caption asked for once.
  const bool csv = m_pData->m_nKind == KIND_CSV_REPORTS &&
                   static_cast<CEcrCsv*>(m_pData)->GetCsvCaptions(csvCaptions, csvLevels) != 0;
  const int count = m_pData->GetTableCount();
  QStringList captions;
  for (int index = 0; index < count; ++index) {
    QString caption;
    int tableLevel = 0;
    // The captions from the batch call are used while the index is within them. Past their end,
    // and whenever the batch call fails, each table is asked for its own entry.
    if (csv && static_cast<size_t>(index) < csvCaptions.size()) {
      caption = QString::fromStdWString(csvCaptions[static_cast<size_t>(index)]);
      tableLevel = csvLevels[static_cast<size_t>(index)];
    } else if (!ListEntry(index, caption, tableLevel)) {
      continue;
    }
    // The unsigned cast also means a table with a negative level, such as -1 (4294967295), passes
    // every display level.
    if (static_cast<uint32_t>(tableLevel) < level) continue;
    m_lstTableMap.push_back(index);
    captions << caption;
  }
  ListCaptions(captions);
  m_lstChangedTables.assign(m_lstTableMap.size(), false);
  return !m_lstTableMap.empty();
}

// Gives a table's list caption and level. It returns false, and the table is not listed, when the
// store or the object cannot give it.
bool CFlexListDlg::ListEntry(int index, QString& caption, int& level) {
  if (m_pData->m_nKind == KIND_CSV_REPORTS) {
    // The CSV store reads a file's rows only when its table is shown.
    wchar_t text[DESCRIPTOR_CAPTION_CHARS];
    if (!static_cast<CEcrCsv*>(m_pData)->GetCsvCaption(index, text, DESCRIPTOR_CAPTION_CHARS, &level)) return false;
    caption = QString::fromWCharArray(text);
    return true;
  }
  const stTable_t* table = m_pData->GetTable(index);
  if (!table) return false;
  caption = TableCaption(Context().pCaptions, *table);
  level = table->nLevel;
  return true;
}

// Disables every button except Back, shows the caption (or the fallback text) and then asks the
// shell for the function menu.
void CFlexListDlg::LeaveForMenu(int32_t caption, const wchar_t* fallback) {
  for (const CControlDef* button : kButtons)
    if (button != &kBack) Button(*button)->setEnabled(false);
  EcrMessageBox(this, Context().CaptionText(WindowNumber(), caption, fallback), MsgButtons::Ok, MsgIcon::NoIcon);
  Context().Post(new CShowWindowEvent(kFunctionMenu));
}

// Gives -1 when no row is selected or when the row is past the map.
int CFlexListDlg::SelectedTableIndex() const {
  const int row = m_pTables->currentRow();
  return row >= 0 && row < static_cast<int>(m_lstTableMap.size()) ? m_lstTableMap[static_cast<size_t>(row)] : -1;
}

// A null table means the table selected in the list. The grid is hidden while it is emptied and
// loaded again, so no half-loaded state is painted.
void CFlexListDlg::ReloadGrid(stTable_t* table) {
  if (!table) {
    const int index = SelectedTableIndex();
    if (index < 0 || !m_pData) return;
    table = m_pData->GetTable(index);
  }
  m_pGrid->hide();
  m_pGrid->Empty();
  m_pGrid->LoadTable(table, SelectedLevel());
  m_pGrid->show();
}

void CFlexListDlg::ReloadGridAt(const CEcrGrid::Place& place, bool followRecord, stTable_t* table) {
  ReloadGrid(table);
  m_pGrid->RestorePlace(place, followRecord);
}

// Sort is shown only for tables with a sort field; Import CSV only for tables at the record list
// level.
void CFlexListDlg::ShowTableButtons(const stTable_t* table) {
  Button(kSort)->setVisible(table && table->nSortField != -1);
  Button(kImportCsv)->setVisible(table && table->nLevel == kRecordListLevel);
}

bool CFlexListDlg::OpensRecordCards() const {
  return m_pData && (m_pData->m_nKind == KIND_REGISTER || m_pData->m_nKind == KIND_REGISTER_ALT);
}

// The event is posted rather than handled at once, so the card opens after the current handler has
// returned. It opens on record 1, the first.
void CFlexListDlg::PostRecordCard() {
  if (SelectedTableIndex() < 0) return;
  QCoreApplication::postEvent(this, new COpenRecordCardEvent(1));
}

void CFlexListDlg::OnUpdate() { SaveAndReport(); }

// KeepBeforeSaving can stop the save, which then returns false with no message from here. The
// place is taken before Save, because the save can sort the records and the reload has to follow
// the focus record.
bool CFlexListDlg::SaveAndReport() {
  if (!m_pData || !KeepBeforeSaving(this, Context(), *m_pData)) return false;
  // The save sorts keyed records: the focus follows its record.
  const CEcrGrid::Place place = m_pGrid->CurrentPlace();
  int saved = 0;
  {
    const CWaitCursor wait;
    saved = m_pData->Save(nullptr);
    ReloadGridAt(place, true);
  }
  // Shown over the reloaded grid, whose row numbers the message names.
  ReportSave(saved != 0);
  return saved != 0;
}

// After a success, the edits are forgotten and the History button is checked again, since a
// version may have been kept. Rows left out turn the message into a warning. After a failure,
// caption 7 is followed by the keys taken twice or by the file's write problem.
void CFlexListDlg::ReportSave(bool saved) {
  if (saved) {
    ForgetEdits();
    ShowHistoryButton();
    const QString leftOut = LeftOutRowsText();
    EcrMessageBox(this, Context().CaptionText(WindowNumber(), 6, L"Update Success") + leftOut, MsgButtons::Ok,
                  leftOut.isEmpty() ? MsgIcon::Information : MsgIcon::Warning);
  } else {
    EcrMessageBox(this,
                  Context().CaptionText(WindowNumber(), 7, L"Update Fail\nThe unique key (PLU code etc.) overlaps") +
                      SaveFailureText(),
                  MsgButtons::Ok, MsgIcon::NoIcon);
  }
}

// Covers every table of the object that has a sort field, whether or not the list shows it at this
// level.
std::vector<const stTable_t*> CFlexListDlg::KeyedTables() const {
  std::vector<const stTable_t*> tables;
  for (int index = 0; m_pData && index < m_pData->GetTableCount(); ++index)
    if (const stTable_t* table = m_pData->GetTable(index); table && table->nSortField >= 0) tables.push_back(table);
  return tables;
}

QString CFlexListDlg::LeftOutRowsText() const {
  QString text;
  for (const stTable_t* table : KeyedTables()) {
    const std::vector<int> rows = UnkeyedRowsWithData(*table);
    if (rows.empty()) continue;
    // Caption 22 is used for a single row and 21 for several; %1 is the count and %2 the row
    // numbers. Example: rows {4} give "1 row with PLU code 0 was not saved: 5".
    const bool one = rows.size() == 1;
    text += QLatin1Char('\n') +
            Context()
                .CaptionText(WindowNumber(), one ? kLeftOutRowCaption : kLeftOutRowsCaption,
                             one ? L"%1 row with PLU code 0 was not saved: %2"
                                 : L"%1 rows with PLU code 0 were not saved: %2")
                .arg(QString::number(rows.size()), RowNumbers(rows));
  }
  return text;
}

QString CFlexListDlg::DuplicateKeysText() const {
  QString text;
  for (const stTable_t* table : KeyedTables()) {
    const std::vector<DuplicateKey> duplicates = DuplicateKeys(*table);
    for (size_t i = 0; i < duplicates.size(); ++i) {
      // The limit applies to each table separately: after ten keys one line with an ellipsis ends
      // that table's part.
      if (i == static_cast<size_t>(kRowsInMessage)) {
        text += QStringLiteral("\n\u2026");
        break;
      }
      text += QLatin1Char('\n') + Context()
                                      .CaptionText(WindowNumber(), kDuplicateKeyCaption, L"Code %1: rows %2")
                                      .arg(QString::fromStdWString(duplicates[i].strKey), RowNumbers(duplicates[i].lstRows));
    }
  }
  return text;
}

// The codes that made the save fail; when no code is taken twice and the
// file's path shows why it cannot be written, that reason instead.
QString CFlexListDlg::SaveFailureText() const {
  const QString duplicates = DuplicateKeysText();
  // Any duplicate keys are the whole answer. So is an object with no file name, which has no path
  // to check.
  if (!duplicates.isEmpty() || !m_pData || m_pData->m_strFile.empty()) return duplicates;
  const std::wstring path = platform::JoinPath(m_pData->m_strFolder, m_pData->m_strFile);
  const std::string problem = platform::WriteProblem(path);
  // When the path shows no problem, the message gets no extra text.
  if (problem.empty()) return duplicates;
  return QLatin1Char('\n') + QString::fromStdWString(path) + QStringLiteral(": ") + QString::fromStdString(problem);
}

// Unsaved means the object's change count is above 0, whichever path changed it.
bool CFlexListDlg::HasUnsavedChanges() const { return m_pData && m_pData->m_nChanges > 0; }

void CFlexListDlg::MarkTableChanged() {
  const int row = m_pTables->currentRow();
  // A value entered again as it was leaves the table as the file has it.
  if (row < 0 || row >= static_cast<int>(m_lstChangedTables.size()) || m_lstChangedTables[static_cast<size_t>(row)] ||
      !HasUnsavedChanges())
    return;
  // Each row is marked at most once until a save, an undo back to the file, or a new filter clears
  // the mark.
  m_lstChangedTables[static_cast<size_t>(row)] = true;
  ShowUnsavedState();
}

// When nothing is unsaved, every mark is cleared. Otherwise the stepped table's row is marked and
// all other marks are kept.
void CFlexListDlg::OnHistoryStepped(const stTable_t* table) {
  const bool unsaved = HasUnsavedChanges();
  for (size_t row = 0; row < m_lstChangedTables.size(); ++row) {
    const bool stepped = m_pData->GetTable(m_lstTableMap[row]) == table;
    m_lstChangedTables[row] = unsaved && (m_lstChangedTables[row] || stepped);
  }
  ShowUnsavedState();
  if (table != m_pGrid->Table()) ShowSteppedTable(table);
}

// An undo or redo of a change made in another table of the window shows
// that table, so that what went back (or forth) is never out of sight.
void CFlexListDlg::ShowSteppedTable(const stTable_t* table) {
  // A table that the list does not hold at present, because of the level or the day filter, is not
  // brought into view.
  for (size_t row = 0; row < m_lstTableMap.size(); ++row) {
    if (m_pData->GetTable(m_lstTableMap[row]) != table) continue;
    {
      // Shown as the step left it: no record card pops up for it.
      const QSignalBlocker quiet(m_pTables);
      m_pTables->setCurrentRow(static_cast<int>(row));
    }
    ShowSelectedTable();
    return;
  }
}

// Each caption is read again from ListEntry before the mark is added, so " *" is never added
// twice. A row whose entry cannot be read keeps its text.
void CFlexListDlg::ShowUnsavedState() {
  const QString mark = QStringLiteral(" *");
  setWindowTitle(Context().strTitle + (HasUnsavedChanges() ? mark : QString()));
  for (size_t row = 0; row < m_lstChangedTables.size(); ++row) {
    QString caption;
    int level = 0;
    if (!ListEntry(m_lstTableMap[row], caption, level)) continue;
    const bool changed = m_lstChangedTables[row] && HasUnsavedChanges();
    m_pTables->item(static_cast<int>(row))->setText(caption + (changed ? mark : QString()));
  }
}

// Save leaves only when the save succeeds. Discard leaves and asks for the file to be read again.
// Any other answer stays.
bool CFlexListDlg::ConfirmLeave() {
  if (!HasUnsavedChanges()) return true;
  const QString question = QStringLiteral("Save changes to %1?").arg(QString::fromStdWString(m_pData->m_strFile));
  switch (EcrMessageBox(this, question, MsgButtons::SaveDiscardCancel, MsgIcon::Question)) {
    case MsgAnswer::Save: return SaveAndReport();
    case MsgAnswer::Discard:
      // The object reads its file again once this screen has gone.
      Context().Post(new CReloadDataEvent(CReloadDataEvent::ByWindowNumber, WindowNumber()));
      return true;
    default: return false;
  }
}

// Sort uses the same place-and-follow path as a save, so the focus stays on its record.
void CFlexListDlg::OnSort() {
  const int index = SelectedTableIndex();
  if (index < 0 || !m_pData) return;
  const CWaitCursor wait;
  const CEcrGrid::Place place = m_pGrid->CurrentPlace();
  m_pData->Sort(index);
  ReloadGridAt(place, true);
}

// A message is shown only when ExportText reports success.
void CFlexListDlg::OnDump() {
  const int index = SelectedTableIndex();
  if (index < 0 || !m_pData) return;
  const QString path = ChooseFile(this, {FileDialogMode::Save, kDumpFilter, QString()});
  if (path.isEmpty()) return;
  if (m_pData->ExportText(index, path.toStdWString().c_str()))
    EcrMessageBox(this, QStringLiteral("Success"), MsgButtons::Ok, MsgIcon::Information);
}

// The import is bracketed by Begin and End, so a whole import is one undo step. A refused import
// that changed no byte leaves no step.
void CFlexListDlg::OnImportCsv() {
  const int index = SelectedTableIndex();
  stTable_t* table = m_pGrid->Table();
  if (index < 0 || !m_pData || !table) return;
  const QString path = ChooseFile(this, {FileDialogMode::Open, QString(), QStringLiteral("csv")});
  if (path.isEmpty()) return;
  const CEcrGrid::Place place = m_pGrid->CurrentPlace();
  std::vector<ImportRefusal> refusals;
  int outcome = IMPORT_UNREADABLE;
  {
    const CWaitCursor wait;
    m_pGrid->Model()->History().Begin(table);
    outcome = ImportTableText(*table, path.toStdWString(), refusals);
    m_pGrid->Model()->History().End();
  }
  // After a refusal the grid is not reloaded; the message says the table is unchanged.
  if (outcome != IMPORT_DONE) {
    ShowImportRefusals(refusals);
    return;
  }
  {
    const CWaitCursor wait;
    // The rows are reloaded at the same row number; nothing follows a record.
    ReloadGridAt(place, false, table);
  }
  MarkTableChanged();
  EcrMessageBox(this, QStringLiteral("Success"), MsgButtons::Ok, MsgIcon::Information);
}

// Example: with 14 refusals, the message names the first 10, then "... and 4 more", and the
// details hold all 14.
void CFlexListDlg::ShowImportRefusals(const std::vector<ImportRefusal>& refusals) {
  // The first few in the message itself; all of them in the scrollable list
  // when there are more.
  QStringList lines;
  for (const ImportRefusal& refusal : refusals) lines << QString::fromStdWString(DescribeRefusal(refusal));
  QString text = QStringLiteral("The file was not imported; the table is unchanged.");
  const QStringList first = lines.mid(0, kRefusalsInMessage);
  if (!first.isEmpty()) text += QLatin1Char('\n') + first.join(QLatin1Char('\n'));
  if (lines.size() <= kRefusalsInMessage) {
    EcrMessageBox(this, text, MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  text += QStringLiteral("\n... and %1 more (Show Details).").arg(lines.size() - kRefusalsInMessage);
  EcrMessageBoxWithDetails(this, text, lines.join(QLatin1Char('\n')), MsgIcon::Warning);
}

void CFlexListDlg::OnBack() { Context().Post(new CShowWindowEvent(kFunctionMenu)); }

// Visible for register files that have a folder; enabled only when that file has kept versions.
void CFlexListDlg::ShowHistoryButton() {
  const bool registerFile = OpensRecordCards() && !m_pData->m_strFolder.empty();
  Button(kHistory)->setVisible(registerFile);
  Button(kHistory)->setEnabled(registerFile &&
                               !history::ListVersions(m_pData->m_strFolder, m_pData->m_strFile).empty());
}

void CFlexListDlg::OnHistory() {
  if (!OpensRecordCards()) return;
  // Versions new since the last listing are compared while the dialog is made.
  const auto history = [this] {
    const CWaitCursor wait;
    return std::make_unique<CHistoryDlg>(Context(), WindowNumber(), *m_pData, HasUnsavedChanges(), this);
  }();
  history->DoModal();
  // Only a restored version makes the rows read again.
  if (history->Restored()) ShowRestoredFile();
  ShowHistoryButton();
}

void CFlexListDlg::ShowRestoredFile() {
  const CWaitCursor wait;
  const CEcrGrid::Place place = m_pGrid->CurrentPlace();
  // The object reads its file again, so the old undo steps and change marks no longer describe its
  // rows.
  m_pData->Load(nullptr);
  ForgetEdits();
  ReloadGridAt(place, false);
}

// The object now holds its file: nothing unsaved, nothing to undo.
void CFlexListDlg::ForgetEdits() {
  m_pData->m_nChanges = 0;
  // The steps hold bytes of rows that are now gone, so they are dropped and undo cannot write them
  // back.
  m_pGrid->Model()->History().Clear();
  m_lstChangedTables.assign(m_lstChangedTables.size(), false);
  ShowUnsavedState();
}

// Loads the newly selected table, and with auto popup opens its first record card.
void CFlexListDlg::OnTableSelected() {
  if (SelectedTableIndex() < 0) return;
  ShowSelectedTable();
  if (Context().bAutoPopup) PostRecordCard();
}

void CFlexListDlg::ShowSelectedTable() {
  const CWaitCursor wait;
  ReloadGrid();
  ShowTableButtons(m_pData->GetTable(SelectedTableIndex()));
}

void CFlexListDlg::OnRecordCard(int record) {
  // The table on display now: an earlier one may have been freed since.
  stTable_t* table = m_pGrid->Table();
  if (!OpensRecordCards() || !table) return;
  const CEcrGrid::Place place = m_pGrid->CurrentPlace();
  CCardDlg card(Context(), table, record, this);
  // The card's entries are one step of the editor's history.
  m_pGrid->Model()->History().Begin(table);
  card.DoModal();
  m_pGrid->Model()->History().End();
  // A card that changed nothing needs no reload.
  if (!card.Changed()) return;
  MarkTableChanged();
  const CWaitCursor wait;
  ReloadGridAt(place, false, table);
}

// The column is 1-based. The running flag keeps a second caption editor from starting while one is
// open. The field's id selects its caption among the table captions.
void CFlexListDlg::OnEditColumnCaption(int column) {
  const stTable_t* table = m_pGrid->Table();
  if (!Context().bCaptionEdit || CaptionEditorRunning() || !Context().pScreens) return;
  if (!table || column < 1 || column > table->nFieldCount) return;
  SetCaptionEditorRunning(true);
  Context().pScreens->EditCaption(*this, WND_TABLE_CAPTIONS, static_cast<int32_t>(table->aFields[column - 1].uId));
  SetCaptionEditorRunning(false);
}

// The header texts and widths are read again before the base class refreshes the rest of the
// window.
void CFlexListDlg::OnRefreshWindow() {
  m_pGrid->RefreshHeaders();
  CEcrDialog::OnRefreshWindow();
}

// The two events the grid posts are handled here; everything else goes to the base class.
bool CFlexListDlg::event(QEvent* event) {
  if (const auto* card = UmEventCast<COpenRecordCardEvent>(event)) {
    OnRecordCard(card->Record());
    return true;
  }
  if (const auto* caption = UmEventCast<CEditColumnCaptionEvent>(event)) {
    OnEditColumnCaption(caption->Field());
    return true;
  }
  return CEcrDialog::event(event);
}

// The date filter returns 1 and does not move. Dump and Import CSV keep their x, move down by dy
// and return 1. All other controls return 0.
int CFlexListDlg::LayoutChild(QWidget* control, int, int dy) {
  if (control == m_pDateFilter) return 1;  // stays at the top of the list
  const int id = ControlIdOf(control);
  if (id != kDump.id && id != kImportCsv.id) return 0;
  control->move(control->x(), control->y() + dy);
  return 1;
}

bool CFlexListDlg::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == m_pGrid->horizontalHeader()->viewport()) {
    // The header viewport's own tooltip events are swallowed, so only TrackHeaderTip decides what
    // shows.
    if (type == QEvent::ToolTip) return true;  // the header's tips are shown below
    if (type == QEvent::MouseMove || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
        type == QEvent::Leave)
      TrackHeaderTip(event);
  } else if (type == QEvent::MouseMove && watched->isWidgetType() &&
             static_cast<QWidget*>(watched)->window() == this && m_nHoveredColumn != -1) {
    // A move over any other widget of this window whose events reach this filter ends the hover
    // and hides the tip.
    m_nHoveredColumn = -1;
    QToolTip::hideText();
  }
  return CEcrDialog::eventFilter(watched, event);
}

void CFlexListDlg::TrackHeaderTip(QEvent* event) {
  if (event->type() == QEvent::Leave) {
    m_nHoveredColumn = -1;
    QToolTip::hideText();
    return;
  }
  // A tip shows only once the mouse has moved twice within one header cell.
  const auto* mouse = static_cast<QMouseEvent*>(event);
  // logicalIndexAt gives -1 beyond the last column, so column 0 means no column, and HeaderTipText
  // returns nothing for it. Example: the first move onto column 3 only records 3; the next move
  // inside it shows the tip.
  const int column = m_pGrid->horizontalHeader()->logicalIndexAt(mouse->position().toPoint().x()) + 1;
  const QString tip = column == m_nHoveredColumn ? HeaderTipText(column) : QString();
  if (tip.isEmpty()) QToolTip::hideText();
  else QToolTip::showText(mouse->globalPosition().toPoint(), tip, m_pGrid->horizontalHeader()->viewport());
  m_nHoveredColumn = column;
}

// A tip is shown only when the field's caption exists, has its tip flag set, and holds a tip
// shorter than the limit.
QString CFlexListDlg::HeaderTipText(int column) const {
  const stTable_t* table = m_pGrid->Table();
  if (column <= 0 || !table || column > table->nFieldCount) return QString();
  const S_ECR_CAP* caption = Context().Caption(WND_TABLE_CAPTIONS, static_cast<int32_t>(table->aFields[column - 1].uId));
  if (!caption || !caption->nToolTip || caption->toolTip.size() >= kTipTextLimit) return QString();
  return CaptionToDisplay(caption->toolTip);
}
