/*
 * Shows one record of a table as a card of ten field rows a page, each with a group box, a
 * caption, a text entry, a choice list and three option buttons. All of these are built once, then
 * shown, hidden, moved and refilled as the page or record changes. FieldOfRow maps a row to a
 * table field through m_nPage and the list of fields at or above the screen's level, and ShowRow
 * refills a row through SetUpInput and then ApplyState. Values reach the table only through
 * Commit: from the event filter on focus-out or Enter, from a list or option choice, and before a
 * record change or closing. A refused value reverts the entry, which keeps the focus; m_bChanged
 * records that a value was stored.
 */
#include "main_tool/editing/CardDlg.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "common/EntryCheck.h"
#include "main_tool/editing/ValueEntry.h"
#include "main_tool/widgets/CaptionFont.h"
#include "main_tool/widgets/ControlId.h"
#include "main_tool/widgets/MessageBox.h"

namespace {

constexpr int kTemplateWidth = 640;
constexpr int kTemplateHeight = 466;
// Row k's top is 80 + 34k, so row 9 sits at 386; its 32-pixel group box leaves 2 pixels before the
// next row.
constexpr int kFirstRowTop = 80;
constexpr int kRowStep = 34;
constexpr int kEntryLeft = 215;
// An entry and a list both end by this x, so an entry is at most 622 - 215 = 407 pixels wide.
constexpr int kEntryRightLimit = 622;
constexpr int kOptionWidth = 125;
// An entry's width is nWidth * 8 + 17: a field 10 wide gives 97 pixels.
constexpr int kPixelsPerCharacter = 8;
// Initialise loads this data object once, and SetUpOptions then reads choice tables without asking
// for a load.
constexpr int32_t kOptionTablesWindow = 4;
const QChar kF5Character(0xF8F3);  // what F5 types into a text entry

// The table whose records name the choices of a list or option field.
stTable_t* ChoiceTable(const CScreenContext& context, const stField_t& field, bool load) {
  CEcrData* source = context.DataObject(field.nListWnd);
  if (!source) return nullptr;
  // With load true the source is loaded at most once, since m_bLoaded skips later loads; with load
  // false an unloaded source is read as it stands.
  if (load && !source->m_bLoaded) source->Load(nullptr);
  return source->GetTable(field.nListTable);
}

// Formats the given field of one choice record the same way the card formats stored values.
QString ChoiceText(const stTable_t& choices, int record, int field) {
  std::wstring text;
  FormatStoredValue(choices, field, record, text);
  return QString::fromStdWString(text);
}

int WholeMin(const stField_t& field) { return static_cast<int>(field.dMin); }

// The entry's number less the field's min: the position of its choice; -1
// when the number is far outside any list.
int ChoicePosition(const QLineEdit* entry, const stField_t& field) {
  const std::wstring text = entry->text().toStdWString();
  const double number = std::trunc(ReadEntryNumber(text.c_str(), nullptr));
  // The fraction is dropped, so entry "3.7" with min 1 gives position 2; the 1e9 bound keeps the
  // int cast in range.
  if (std::fabs(number) > 1e9) return -1;
  return static_cast<int>(number) - WholeMin(field);
}

}  // namespace

CCardDlg::CCardDlg(const CScreenContext& context, stTable_t* table, int record, QWidget* parent)
    : CEcrDialog(context, kTemplateId, kWindowNumber, parent), m_pTable(table), m_nRecord(record) {
  setWindowTitle(QStringLiteral("Record Edit"));
  // The card is opened by a right click on a row: no about menu on top of it.
  setContextMenuPolicy(Qt::PreventContextMenu);
  // The controls must exist before Initialise, which hides, fills and binds them.
  BuildControls();
  SetTemplateSize(kTemplateWidth, kTemplateHeight);
  setFixedSize(kTemplateWidth, kTemplateHeight);
  Initialise();
}

void CCardDlg::BuildControls() {
  m_pDataNo = PlaceControl<QLabel>(this, kDataNo);
  m_pSelector = PlaceControl<QComboBox>(this, kRecordSelector);
  // Editable so a record number can be typed; NoInsert keeps the typed text from adding an item,
  // and Enter there is handled in eventFilter.
  m_pSelector->setEditable(true);
  m_pSelector->setInsertPolicy(QComboBox::NoInsert);
  m_pPrevious = PlaceControl<QPushButton>(this, kPrevious);
  m_pNext = PlaceControl<QPushButton>(this, kNext);
  m_pPages = PlaceControl<QTabBar>(this, kPages);
  m_pPages->setFocusPolicy(Qt::StrongFocus);  // a click commits the entry being typed
  m_pPages->setExpanding(false);
  for (int k = 0; k < kRowsPerPage; ++k) BuildRow(k);
  m_pClose = PlaceControl<QPushButton>(this, kClose);
  // A click on these leaves the focus in the entry being typed: the command
  // itself checks and stores that entry first, and stays when it is refused.
  for (QPushButton* button : {m_pPrevious, m_pNext, m_pClose}) {
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
  }

  // currentChanged sends -1 when the bar has no tab, and then no page is shown.
  connect(m_pPages, &QTabBar::currentChanged, this, [this](int page) {
    if (page >= 0) ShowPage(page);
  });
  connect(m_pSelector, &QComboBox::activated, this, [this] { OnRecordChosen(); });
  // Selector index i holds record i + 1, so on record 5 (index 4) Previous asks for record 4 and
  // Next, with index + 2, for record 6.
  connect(m_pPrevious, &QPushButton::clicked, this, [this] { SelectRecord(m_pSelector->currentIndex()); });
  connect(m_pNext, &QPushButton::clicked, this, [this] { SelectRecord(m_pSelector->currentIndex() + 2); });
  // Close goes through reject, so a typed entry is checked before the card closes.
  connect(m_pClose, &QPushButton::clicked, this, &CCardDlg::reject);
}

void CCardDlg::BuildRow(int k) {
  const int top = kFirstRowTop + k * kRowStep;
  Row& row = m_aRows[static_cast<size_t>(k)];
  row.group = PlaceControl<QGroupBox>(this, IDC_FIRST_GROUP + k, QRect(10, top, 620, kRowStep - 2));
  row.caption = PlaceControl<QLabel>(this, IDC_FIRST_CAPTION + k, QRect(18, top + 7, 190, 20));
  row.caption->setText(QStringLiteral("Caption"));
  row.entry = PlaceControl<QLineEdit>(this, IDC_FIRST_ENTRY + k, QRect(kEntryLeft, top + 5, 100, 22));
  // SetUpList moves and resizes the list beside the entry each time it is shown.
  row.list = PlaceControl<QComboBox>(this, IDC_FIRST_LIST + k, QRect(kEntryLeft + 106, top + 5, 120, 22));
  // The list position is taken as an offset from the field's min: with min 0, the third item
  // writes "2".
  connect(row.list, &QComboBox::activated, this, [this, k](int position) { ChooseValue(k, position); });
  for (int j = 0; j < kOptionCount; ++j) {
    QRadioButton*& option = row.options[static_cast<size_t>(j)];
    // Option j of row k gets id 1201 + 10j + k, so option 2 of row 3 is 1224.
    option = PlaceControl<QRadioButton>(this, IDC_FIRST_OPTION + j * IDC_OPTION_STEP + k,
                                        QRect(kEntryLeft, top + 6, kOptionWidth - 5, 20));
    option->setText(QString::fromUtf8("オプション1"));
    option->setAutoExclusive(false);  // the stored value decides which one is checked
    // Clicking option j writes min + j, just as choosing list position j does.
    connect(option, &QRadioButton::clicked, this, [this, k, j] { ChooseValue(k, j); });
  }
}

void CCardDlg::Initialise() {
  // Everything starts hidden, so rows past the last field stay hidden, and with no table the card
  // stays empty.
  for (const Row& row : m_aRows) {
    row.group->hide();
    row.caption->hide();
    HideInputs(row);
  }
  if (!m_pTable) return;
  if (CEcrData* options = Context().DataObject(kOptionTablesWindow); options && !options->m_bLoaded)
    options->Load(nullptr);
  BindCaption(this, kTitleCaption);
  for (const CControlDef* control : {&kClose, &kDataNo, &kPrevious, &kNext}) BindCaption(*control);

  // Item i holds record i + 1, so the opening record becomes index m_nRecord - 1.
  for (int record = 1; record <= m_pTable->nRecordCount; ++record) m_pSelector->addItem(QString::number(record));
  m_pSelector->setCurrentIndex(m_nRecord - 1);
  const int level = Context().nLevel;
  // A field is shown only when its level is at least the screen's level; no more than
  // MAX_TABLE_FIELDS fields are looked at.
  for (int field = 0; field < std::min(m_pTable->nFieldCount, MAX_TABLE_FIELDS); ++field)
    if (m_pTable->aFields[field].nLevel >= level) m_lstVisibleFields.push_back(field);

  // Rounded up, with at least one page: 0 or 10 visible fields give one page, 11 give two.
  const int pages = (std::max(static_cast<int>(m_lstVisibleFields.size()), 1) - 1) / kRowsPerPage + 1;
  // Caption 6 of this window prefixes each tab's number; without it a tab reads "Page n".
  const S_ECR_CAP* prefix = Context().Caption(kWindowNumber, 6);
  {
    // Keeps addTab and setCurrentIndex from firing currentChanged; page 0 is shown once below.
    const QSignalBlocker quiet(m_pPages);
    for (int page = 1; page <= pages; ++page)
      m_pPages->addTab(prefix ? QStringLiteral("%1 %2").arg(CaptionToDisplay(prefix->text)).arg(page)
                              : QStringLiteral("Page %1").arg(page));
    m_pPages->setCurrentIndex(0);
  }
  ShowPage(0);
  EnablePreviousNext();
}

int CCardDlg::FieldOfRow(int row) const {
  const size_t n = static_cast<size_t>(m_nPage) * kRowsPerPage + static_cast<size_t>(row);
  // Page 2 row 3 reads visible field 23; with 23 visible fields, rows 3 to 9 of that page give -1.
  return row >= 0 && row < kRowsPerPage && n < m_lstVisibleFields.size() ? m_lstVisibleFields[n] : -1;
}

void CCardDlg::ShowPage(int page) {
  // Must be set before the rows are refilled, since FieldOfRow reads it.
  m_nPage = page;
  for (int k = 0; k < kRowsPerPage; ++k) ShowRow(k);
}

void CCardDlg::ShowRow(int k) {
  const Row& row = m_aRows[static_cast<size_t>(k)];
  const int field = FieldOfRow(k);
  if (field < 0) {
    row.group->hide();
    row.caption->hide();
    HideInputs(row);
    return;
  }
  row.group->show();
  row.caption->setText(FieldCaption(Context().pCaptions, m_pTable->aFields[field]));
  row.caption->show();
  SetUpInput(k);
  // SetUpInput shows the inputs first so that ApplyState can then hide or disable them; in the
  // other order a grey cell would show its inputs again.
  ApplyState(k);
}

void CCardDlg::HideInputs(const Row& row) {
  row.entry->hide();
  HideChoices(row);
}

void CCardDlg::HideChoices(const Row& row) {
  row.list->hide();
  for (QRadioButton* option : row.options) option->hide();
}

void CCardDlg::SetUpInput(int k) {
  Row& row = m_aRows[static_cast<size_t>(k)];
  const int field = FieldOfRow(k);
  if (field < 0) return;
  const stField_t& descriptor = m_pTable->aFields[field];
  // The entry stays while it is filled again: hiding it would pass its focus on.
  HideChoices(row);
  // Fields with any other kind of input show only their caption.
  if (descriptor.nInput != INPUT_EDIT && descriptor.nInput != INPUT_LIST && descriptor.nInput != INPUT_BUTTONS) {
    row.entry->hide();  // not edited on the card
    return;
  }
  std::wstring text;
  FormatStoredValue(*m_pTable, field, m_nRecord - 1, text);
  row.entry->setText(QString::fromStdWString(text));  // also clears the modified mark
  QRect place = row.entry->geometry();
  // A field 10 wide gives 97 pixels; one 60 wide would give 497 and is held to 407.
  place.setWidth(std::min(descriptor.nWidth * kPixelsPerCharacter + 17, kEntryRightLimit - kEntryLeft));
  row.entry->setGeometry(place);
  row.entry->show();
  // The list or buttons are placed from the entry's right edge, so the entry's width is set first.
  if (descriptor.nInput == INPUT_LIST) SetUpList(row, descriptor);
  else if (descriptor.nInput == INPUT_BUTTONS) SetUpOptions(row, descriptor);
}

void CCardDlg::SetUpList(Row& row, const stField_t& field) {
  // Cleared so that the choices of the previous record or field do not pile up.
  row.list->clear();
  const QRect entry = row.entry->geometry();
  const stTable_t* choices = ChoiceTable(Context(), field, true);
  int listWidth = 120;
  if (choices) {
    // An empty first entry stands for min when the choices leave one value over.
    if (static_cast<int>(field.dMax) - WholeMin(field) == choices->nRecordCount) row.list->addItem(QString());
    for (int record = 0; record < choices->nRecordCount; ++record)
      row.list->addItem(ChoiceText(*choices, record, field.nListField));
    if (field.nListField >= 0 && field.nListField < choices->nFieldCount)
      listWidth = std::max(choices->aFields[field.nListField].nWidth * kPixelsPerCharacter, 40);
    const int position = ChoicePosition(row.entry, field);
    // A number outside the choices leaves the list with no current item.
    row.list->setCurrentIndex(position >= 0 && position <= choices->nRecordCount ? position : -1);
  }
  row.list->setGeometry(entry.right() + 7, entry.top(), std::min(listWidth, kEntryRightLimit - entry.right() - 7),
                        entry.height());
  row.list->show();
}

void CCardDlg::SetUpOptions(Row& row, const stField_t& field) {
  const stTable_t* choices = ChoiceTable(Context(), field, false);
  // With no choice table the buttons stay hidden, since SetUpInput has already hidden them.
  if (!choices) return;
  const int checked = ChoicePosition(row.entry, field);
  const int left = row.entry->geometry().right() + 9;
  for (int j = 0; j < kOptionCount; ++j) {
    QRadioButton* option = row.options[static_cast<size_t>(j)];
    // Each button is first cleared, so no text or check is left over from another field or record.
    option->setChecked(false);
    option->setText(QString());
    if (j >= choices->nRecordCount) continue;  // a list of two choices shows two buttons
    option->setText(ChoiceText(*choices, j, field.nListField));
    // Only the button at the entry's position is checked, and none when the number falls outside.
    option->setChecked(j == checked);
    // Buttons sit 125 pixels apart, starting 9 pixels right of the entry.
    option->move(left + j * kOptionWidth, option->y());
    option->show();
  }
  row.group->show();
}

void CCardDlg::ApplyState(int k) {
  // The grid's cell state decides: editable, greyed, or nothing to show.
  const Row& row = m_aRows[static_cast<size_t>(k)];
  const int state = CellState(*m_pTable, m_nRecord - 1, FieldOfRow(k));
  // A grey read-only cell shows only its caption; any other state that is not editable shows its
  // inputs disabled.
  if (state == CELL_GREY_READ_ONLY) {
    HideInputs(row);
    return;
  }
  const bool enabled = state == CELL_EDITABLE;
  row.entry->setEnabled(enabled);
  row.list->setEnabled(enabled);
  for (QRadioButton* option : row.options) option->setEnabled(enabled);
}

bool CCardDlg::Commit(int k) {
  const int field = FieldOfRow(k);
  if (field < 0) return false;
  const int record = m_nRecord - 1;
  const std::wstring text = m_aRows[static_cast<size_t>(k)].entry->text().toStdWString();
  std::wstring stored;
  // Choosing or typing what is stored changes nothing, and its bytes stay.
  if (FormatStoredValue(*m_pTable, field, record, stored) && stored == text) return true;
  std::wstring message;
  // EnterValue checks the text as the grid does and fills message when it refuses.
  if (EnterValue(*m_pTable, field, record, text, message)) {
    // Once set it stays set for the card's life, whatever is typed later.
    m_bChanged = 1;
    return true;
  }
  if (message.empty()) return true;  // nowhere to store it: nothing to refuse
  EcrMessageBox(this, QString::fromStdWString(message), MsgButtons::Ok, MsgIcon::NoIcon);
  return false;
}

bool CCardDlg::CommitEntry(int k) {
  QLineEdit* entry = m_aRows[static_cast<size_t>(k)].entry;
  const bool committed = Commit(k);
  // Whether accepted or refused, the entry is refilled from the table, which also clears its
  // modified mark.
  SetUpInput(k);
  if (committed) return true;
  // The refused text goes; the entry keeps the focus with the stored value selected.
  QTimer::singleShot(0, entry, [entry] {
    entry->setFocus(Qt::OtherFocusReason);
    entry->selectAll();
  });
  return false;
}

bool CCardDlg::CommitPendingEntry() {
  for (int k = 0; k < kRowsPerPage; ++k) {
    const QLineEdit* entry = m_aRows[static_cast<size_t>(k)].entry;
    // Returns the result for the first modified entry it finds; entries hidden by a grey state or
    // a non-edited field are passed over.
    if (FieldOfRow(k) >= 0 && entry->isVisible() && entry->isModified()) return CommitEntry(k);
  }
  return true;
}

void CCardDlg::reject() {
  // Close, Esc and the window's close box all end here.
  if (CommitPendingEntry()) CEcrDialog::reject();
}

void CCardDlg::ChooseValue(int k, int offsetFromMin) {
  const int field = FieldOfRow(k);
  if (field < 0) return;
  // With min 1, option 2 writes "3", which is then committed as if typed.
  m_aRows[static_cast<size_t>(k)].entry->setText(QString::number(WholeMin(m_pTable->aFields[field]) + offsetFromMin));
  Commit(k);
  // The input is refilled from what the table holds, whether the choice was accepted or refused.
  SetUpInput(k);
}

void CCardDlg::SelectRecord(int record) {
  // Records are 1-based here: Previous on record 1 asks for 0 and Next on the last record asks for
  // count + 1, and both are ignored.
  if (record < 1 || record > m_pSelector->count()) return;
  m_pSelector->setCurrentIndex(record - 1);
  OnRecordChosen();
}

void CCardDlg::OnRecordChosen() {
  if (m_pSelector->currentIndex() < 0) return;
  // The pending entry belongs to the record still on display, so it is committed before m_nRecord
  // changes.
  if (!CommitPendingEntry()) {
    // The refused entry belongs to the record on display, which stays.
    m_pSelector->setCurrentIndex(m_nRecord - 1);
    return;
  }
  m_nRecord = m_pSelector->currentIndex() + 1;
  for (int k = 0; k < kRowsPerPage; ++k)
    if (FieldOfRow(k) >= 0) ShowRow(k);
  EnablePreviousNext();
}

void CCardDlg::EnablePreviousNext() {
  m_pPrevious->setEnabled(m_nRecord >= 2);
  m_pNext->setEnabled(m_nRecord < m_pSelector->count());
}

// Returns -1 for any other object, including the selector's line edit.
int CCardDlg::RowOfEntry(const QObject* object) const {
  for (int k = 0; k < kRowsPerPage; ++k)
    if (m_aRows[static_cast<size_t>(k)].entry == object) return k;
  return -1;
}

bool CCardDlg::eventFilter(QObject* watched, QEvent* event) {
  const int k = RowOfEntry(watched);
  if (k >= 0 && event->type() == QEvent::FocusOut) {
    // A message box or a list's pop-up takes the focus for a moment: that
    // is no end of the entry.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
        m_aRows[static_cast<size_t>(k)].entry->isModified())
      CommitEntry(k);
  } else if (event->type() == QEvent::KeyPress && (k >= 0 || watched == m_pSelector->lineEdit())) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // F5 in an entry is always consumed, but it types its character only into a field stored as
    // text.
    if (k >= 0 && key == Qt::Key_F5) {
      const int field = FieldOfRow(k);
      if (field >= 0 && (m_pTable->aFields[field].uType & FT_STORAGE_MASK) == FT_TEXT)
        m_aRows[static_cast<size_t>(k)].entry->insert(QString(kF5Character));
      return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Enter never closes the card: it stores the entry, or picks the
      // record typed into the selector.
      if (k >= 0 && m_aRows[static_cast<size_t>(k)].entry->isModified()) CommitEntry(k);
      if (k < 0) {
        const std::wstring text = m_pSelector->lineEdit()->text().toStdWString();
        double number = 0;
        // The typed number must lie between 1 and the record count; a fraction is cut by the int
        // cast, so 2.5 picks record 2.
        if (IsEntryNumber(text.c_str(), number) && number >= 1 && number <= m_pSelector->count())
          SelectRecord(static_cast<int>(number));
      }
      return true;
    }
  }
  return CEcrDialog::eventFilter(watched, event);
}
