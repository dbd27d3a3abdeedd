// The record card on tables made in the test, with choices from the demo
// data's option tables and PLU groups: pages, lists, option buttons, the
// range rule, entries committed by Enter, Tab and choices, F5, the record
// selector.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <functional>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include "main_tool/editing/CardDlg.h"
#include "testing/qt/EditingSupport.h"
#include "main_tool/widgets/ControlId.h"
#include "model_library/data/OptionLists.h"

namespace {

// The demo data's PLU group names; the list test reads them as table 0 of data window 18 and
// expects 99 records.
constexpr ListRef kPluGroups{18, 0, 0};  // 99 group names

// Fields "F1" ... of one kind: editable bytes within 0..99.
std::vector<FieldDef> PlainFields(int count) {
  // Static so the c_str() pointers given to FieldDef stay valid after return. reserve keeps
  // push_back from moving the strings. Each call clears the previous captions, so only the latest
  // field list may be used.
  static std::vector<std::wstring> captions;
  captions.clear();
  captions.reserve(static_cast<size_t>(count));
  std::vector<FieldDef> fields;
  for (int i = 1; i <= count; ++i) {
    captions.push_back(L"F" + std::to_wstring(i));
    // Field ids run from 101 upward, and every field has the same kind and the range 0..99.
    fields.push_back({captions.back().c_str(), static_cast<uint32_t>(100 + i), 0x2801, 2, INPUT_EDIT, CHECK_RANGE, 0,
                      99, 0, NO_LIST});
  }
  return fields;
}

// Indexes of kMixedFields in the same order, used as field numbers by ValueAt, SetValueAt and
// RowOf.
enum { F_TEXT, F_GROUP, F_GROUP_FROM_ZERO, F_STATUS, F_YESNO, F_GATED, F_GATED_RO, F_NONE, F_LOW, F_RANGE };
// GATED and GATED RO differ only in their flag word; LOW differs by its display level of -5.
const std::vector<FieldDef> kMixedFields = {
    {L"NAME", 1, 0x2400, 10, INPUT_EDIT, CHECK_NONE, 0, 0, 0, NO_LIST},
    {L"GROUP", 2, 0x2801, 2, INPUT_LIST, CHECK_RANGE, 0, 99, 0, kPluGroups},
    {L"GROUP FROM 0", 3, 0x2801, 2, INPUT_LIST, CHECK_RANGE, 0, 98, 0, kPluGroups},
    {L"STATUS", 4, 0x2801, 1, INPUT_BUTTONS, CHECK_RANGE, 0, 2, 0, LIST3_STAT_OP},
    {L"YES OR NO", 5, 0x2801, 1, INPUT_BUTTONS, CHECK_RANGE, 1, 2, 0, LIST2_YESNO},
    {L"GATED", 6, 0x3801, 2, INPUT_EDIT, CHECK_RANGE, 1, 9, 0, NO_LIST},
    {L"GATED RO", 7, 0x1801, 2, INPUT_EDIT, CHECK_RANGE, 1, 9, 0, NO_LIST},
    {L"NOT HERE", 8, 0x2801, 2, INPUT_NONE, CHECK_RANGE, 0, 9, 0, NO_LIST},
    {L"LOW", 9, 0x2801, 2, INPUT_EDIT, CHECK_RANGE, 0, 9, -5, NO_LIST},
    {L"RANGE", 10, 0x2801, 2, INPUT_EDIT, CHECK_RANGE, 1, 50, 0, NO_LIST},
};

class Card : public testing::Test {
 protected:
  void SetUp() override {
    EnsureQApplication();
    // The caption set here becomes the page titles the tests read as "Sheet 1" to "Sheet 3".
    session = std::make_unique<DemoSession>("", "[4]\n6=" + CaptionLine("Sheet") + "\n");
    // The 4 matches the four records the record selector offers.
    mixed = &data.AddTable({1, L"MIXED", 4, -1, 2}, kMixedFields);
    SetValueAt(*mixed, 0, F_TEXT, L"APPLE");
    SetValueAt(*mixed, 0, F_GROUP, L"5");
    SetValueAt(*mixed, 0, F_STATUS, L"1");
    // 4 lies outside YES OR NO's range 1..2, so neither option is checked.
    SetValueAt(*mixed, 0, F_YESNO, L"4");
    // 0 is below the gated fields' minimum of 1, so on record 1 those rows are greyed or hidden;
    // record 2's value of 3 is in range.
    SetValueAt(*mixed, 0, F_GATED, L"0");
    SetValueAt(*mixed, 0, F_GATED_RO, L"0");
    SetValueAt(*mixed, 0, F_RANGE, L"7");
    SetValueAt(*mixed, 1, F_GATED, L"3");
  }
  void TearDown() override {
    // The card is released before the session whose screen context it was built on.
    card.reset();
    session.reset();
  }

  CCardDlg& Open(stTable_t* table, int record) {
    card = std::make_unique<CCardDlg>(session->App().ScreenContext(), table, record, nullptr);
    card->show();
    card->activateWindow();
    // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(QTest::qWaitForWindowActive(card.get()));
    return *card;
  }
  template <typename Control>
  Control* Row(int id, int k) const {
    // Controls of one kind take consecutive ids: the first id of the kind plus the row k.
    return qobject_cast<Control*>(FindControl(card.get(), id + k));
  }
  QLineEdit* Entry(int k) const { return Row<QLineEdit>(CCardDlg::IDC_FIRST_ENTRY, k); }
  QComboBox* List(int k) const { return Row<QComboBox>(CCardDlg::IDC_FIRST_LIST, k); }
  QRadioButton* Option(int k, int j) const {
    // Option j of a row sits j times IDC_OPTION_STEP ids after option 0.
    return Row<QRadioButton>(CCardDlg::IDC_FIRST_OPTION + j * CCardDlg::IDC_OPTION_STEP, k);
  }
  // A click on the button's round mark.
  void ClickOption(int k, int j) {
    QRadioButton* option = Option(k, j);
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
    // Lets the card handle the click before the test reads the data.
    ProcessAll();
  }
  // The row of the page on display that shows the field.
  int RowOf(int field) const {
    for (int k = 0; k < CCardDlg::kRowsPerPage; ++k)
      if (card->FieldOfRow(k) == field) return k;
    return -1;
  }
  void TypeAndEnter(int k, const QString& text) {
    Entry(k)->setFocus();
    // selectAll makes the typed text replace the value instead of adding to it.
    Entry(k)->selectAll();
    QTest::keyClicks(Entry(k), text);
    QTest::keyClick(Entry(k), Qt::Key_Return);
    ProcessAll();
  }

  std::unique_ptr<DemoSession> session;
  // Answers every message box with Ok and keeps its text, which the tests compare.
  MessageBoxRecorder boxes{MsgAnswer::Ok};
  CTestData data;
  stTable_t* mixed = nullptr;
  std::unique_ptr<CCardDlg> card;
};

TEST_F(Card, ShowsTenFieldsAPageWithPageTitlesFromTheCaptions) {
  // 25 fields at ten a page make three pages; the last shows F21 to F25 in rows 0 to 4.
  stTable_t& wide = data.AddTable({2, L"WIDE", 2, -1, 2}, PlainFields(25));
  CCardDlg& dialog = Open(&wide, 1);
  auto* pages = ControlOf<QTabBar>(&dialog, CCardDlg::kPages);
  ASSERT_EQ(pages->count(), 3);
  EXPECT_EQ(pages->tabText(0), QStringLiteral("Sheet 1"));
  EXPECT_EQ(pages->tabText(2), QStringLiteral("Sheet 3"));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Record Edit"));
  pages->setCurrentIndex(2);
  EXPECT_EQ(dialog.Page(), 2);
  for (int k = 0; k < CCardDlg::kRowsPerPage; ++k) {
    SCOPED_TRACE(k);
    const bool shown = k < 5;
    EXPECT_EQ(Row<QLabel>(CCardDlg::IDC_FIRST_CAPTION, k)->isVisible(), shown);
    EXPECT_EQ(Row<QGroupBox>(CCardDlg::IDC_FIRST_GROUP, k)->isVisible(), shown);
    EXPECT_EQ(Entry(k)->isVisible(), shown);
  }
  EXPECT_EQ(Row<QLabel>(CCardDlg::IDC_FIRST_CAPTION, 4)->text(), QStringLiteral("F25"));
}

TEST_F(Card, RightClicksOnTheCardOfferNoAboutEntry) {
  Open(mixed, 1);
  for (QWidget* target : {static_cast<QWidget*>(card.get()), static_cast<QWidget*>(Entry(0)),
                          FindControl(card.get(), CCardDlg::IDC_FIRST_CAPTION)}) {
    ASSERT_NE(target, nullptr);
    const QPoint corner(3, 3);
    // An entry box keeps its own edit menu; the window's about entry is not offered.
    const QStringList entries = PopupMenuEntries([&] { ClickThroughWindow(target, Qt::RightButton, corner); });
    EXPECT_TRUE(entries.filter(QStringLiteral("Version Info")).isEmpty()) << target->objectName().toStdString();
  }
}

TEST_F(Card, PagesAreTitledPageWithoutACaption) {
  session.reset();
  session = std::make_unique<DemoSession>();
  stTable_t& wide = data.AddTable({2, L"WIDE", 2, -1, 2}, PlainFields(11));
  Open(&wide, 1);
  auto* pages = ControlOf<QTabBar>(card.get(), CCardDlg::kPages);
  ASSERT_EQ(pages->count(), 2);
  EXPECT_EQ(pages->tabText(1), QStringLiteral("Page 2"));
}

TEST_F(Card, ShowsFieldsAtOrAboveTheDisplayLevel) {
  session->App().Config().m_nLevel = -1;
  Open(mixed, 1);
  EXPECT_EQ(RowOf(F_LOW), -1) << "level -5 is below -1";
  // Only LOW's row is dropped, so RANGE, field 9, moves up to row 8.
  EXPECT_EQ(RowOf(F_RANGE), F_RANGE - 1);
}

TEST_F(Card, ListsOfferTheNamesOfTheListTable) {
  stTable_t* groups = session->Data(18)->GetTable(0);
  ASSERT_EQ(groups->nRecordCount, 99);
  Open(mixed, 1);
  QComboBox* withBlank = List(RowOf(F_GROUP));
  ASSERT_EQ(withBlank->count(), 100) << "max - min is the record count: an empty entry stands for 0";
  EXPECT_EQ(withBlank->itemText(0), QString());
  EXPECT_EQ(withBlank->itemText(1).toStdWString(), ValueAt(*groups, 0, 0));
  // Value 5 with minimum 0 selects item 5, since the blank item stands at position 0.
  EXPECT_EQ(withBlank->currentIndex(), 5);
  QComboBox* fromZero = List(RowOf(F_GROUP_FROM_ZERO));
  // Here max minus min is 98, not the 99 records, so no blank is added and the 99 names fill the
  // list from value 0.
  ASSERT_EQ(fromZero->count(), 99);
  EXPECT_EQ(fromZero->itemText(0).toStdWString(), ValueAt(*groups, 0, 0));
  EXPECT_EQ(fromZero->currentIndex(), 0);

  // Choosing an entry stores min + its position.
  withBlank->setFocus();
  // Down moves from item 5 to item 6, so 0 + 6 is stored.
  QTest::keyClick(withBlank, Qt::Key_Down);
  ProcessAll();
  EXPECT_EQ(ValueAt(*mixed, 0, F_GROUP), L"6");
  EXPECT_EQ(Entry(RowOf(F_GROUP))->text(), QStringLiteral("6"));
  EXPECT_TRUE(card->Changed());
}

TEST_F(Card, OptionButtonsShowTheFirstChoicesOfTheListTable) {
  Open(mixed, 1);
  const int status = RowOf(F_STATUS), yesNo = RowOf(F_YESNO);
  // A literal & is doubled in the option's text so it is not taken as a shortcut marker.
  EXPECT_EQ(Option(status, 0)->text(), QStringLiteral("OPEN&&PRESET")) << "shown as OPEN&PRESET";
  EXPECT_TRUE(Option(status, 1)->isChecked());
  EXPECT_FALSE(Option(status, 0)->isChecked());
  EXPECT_TRUE(Option(yesNo, 1)->isVisible());
  EXPECT_FALSE(Option(yesNo, 2)->isVisible()) << "two choices, two buttons";
  for (int j = 0; j < 2; ++j) EXPECT_FALSE(Option(yesNo, j)->isChecked()) << "4 - 1 is no choice";

  // Button 2 stores 0 + 2.
  ClickOption(status, 2);
  EXPECT_EQ(ValueAt(*mixed, 0, F_STATUS), L"2");
  EXPECT_TRUE(Option(status, 2)->isChecked());
  EXPECT_FALSE(Option(status, 1)->isChecked());
  ClickOption(yesNo, 0);
  EXPECT_EQ(ValueAt(*mixed, 0, F_YESNO), L"1") << "min + the button's place";
}

TEST_F(Card, OutOfRangeValuesOfGatedFieldsAreGreyedOrHidden) {
  Open(mixed, 1);
  const int gated = RowOf(F_GATED), readOnly = RowOf(F_GATED_RO);
  EXPECT_TRUE(Entry(gated)->isVisible());
  EXPECT_FALSE(Entry(gated)->isEnabled());
  // Out-of-range values grey the editable gated entry but hide the read-only one, whose caption
  // stays visible.
  EXPECT_FALSE(Entry(readOnly)->isVisible());
  EXPECT_TRUE(Row<QLabel>(CCardDlg::IDC_FIRST_CAPTION, readOnly)->isVisible());
  EXPECT_FALSE(Entry(RowOf(F_NONE))->isVisible()) << "a field the card does not edit";
  EXPECT_TRUE(Entry(RowOf(F_RANGE))->isEnabled());

  // The next record's value is in range: the row follows it.
  ControlOf<QPushButton>(card.get(), CCardDlg::kNext)->click();
  EXPECT_EQ(card->RecordNumber(), 2);
  EXPECT_TRUE(Entry(gated)->isEnabled());
  EXPECT_EQ(Entry(gated)->text(), QStringLiteral("3"));
}

TEST_F(Card, EnterStoresAValidEntryAndKeepsTheCardOpen) {
  Open(mixed, 1);
  const int range = RowOf(F_RANGE);
  TypeAndEnter(range, QStringLiteral("42"));
  EXPECT_EQ(ValueAt(*mixed, 0, F_RANGE), L"42");
  EXPECT_TRUE(card->isVisible());
  EXPECT_TRUE(card->Changed());
  // One committed entry counts one change in the test data.
  EXPECT_EQ(data.m_nChanges, 1);
  EXPECT_TRUE(boxes.texts.isEmpty());

  const std::vector<uint8_t> before = RowBytes(*mixed);
  // 51 is one above RANGE's maximum of 50, so it is refused with the range message.
  TypeAndEnter(range, QStringLiteral("51"));
  EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Range is 1 - 50")});
  EXPECT_EQ(RowBytes(*mixed), before);
  EXPECT_EQ(Entry(range)->text(), QStringLiteral("42")) << "the stored value again";
  EXPECT_TRUE(Entry(range)->hasFocus());
  // The refused entry gets the stored value back, selected and with focus, ready for a new try.
  EXPECT_EQ(Entry(range)->selectedText(), QStringLiteral("42"));
}

TEST_F(Card, LeavingAnEntryCommitsIt) {
  Open(mixed, 1);
  const int range = RowOf(F_RANGE);
  Entry(range)->setFocus();
  Entry(range)->selectAll();
  QTest::keyClicks(Entry(range), QStringLiteral("9"));
  QTest::keyClick(Entry(range), Qt::Key_Tab);
  ProcessAll();
  EXPECT_EQ(ValueAt(*mixed, 0, F_RANGE), L"9");
  EXPECT_FALSE(Entry(range)->hasFocus()) << "Tab moved on";
}

TEST_F(Card, F5TypesItsCharacterOnlyIntoTextEntries) {
  Open(mixed, 1);
  QLineEdit* name = Entry(RowOf(F_TEXT));
  name->setFocus();
  name->setCursorPosition(2);
  QTest::keyClick(name, Qt::Key_F5);
  // F5 inserts U+F8F3 at the cursor, between AP and PLE.
  EXPECT_EQ(name->text(), QStringLiteral("AP") + QChar(0xF8F3) + QStringLiteral("PLE"));
  QLineEdit* range = Entry(RowOf(F_RANGE));
  range->setFocus();
  QTest::keyClick(range, Qt::Key_F5);
  // A number entry ignores F5 and keeps its 7.
  EXPECT_EQ(range->text(), QStringLiteral("7"));
}

TEST_F(Card, TheRecordSelectorStepsThroughTheRecords) {
  Open(mixed, 1);
  auto* previous = ControlOf<QPushButton>(card.get(), CCardDlg::kPrevious);
  auto* next = ControlOf<QPushButton>(card.get(), CCardDlg::kNext);
  auto* selector = ControlOf<QComboBox>(card.get(), CCardDlg::kRecordSelector);
  EXPECT_EQ(selector->count(), 4);
  EXPECT_FALSE(previous->isEnabled());
  EXPECT_TRUE(next->isEnabled());
  // The selector is editable: a typed record number followed by Enter moves the card to that
  // record.
  selector->lineEdit()->setFocus();
  selector->lineEdit()->selectAll();
  QTest::keyClicks(selector->lineEdit(), QStringLiteral("4"));
  QTest::keyClick(selector->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(card->RecordNumber(), 4);
  EXPECT_FALSE(next->isEnabled());
  EXPECT_TRUE(card->isVisible()) << "Enter never closes the card";
  selector->lineEdit()->selectAll();
  QTest::keyClicks(selector->lineEdit(), QStringLiteral("9"));
  QTest::keyClick(selector->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(card->RecordNumber(), 4) << "a number outside the records is ignored";
  previous->click();
  EXPECT_EQ(card->RecordNumber(), 3);
  // Record 3 was given no NAME in SetUp, so its entry is empty.
  EXPECT_EQ(Entry(RowOf(F_TEXT))->text(), QString()) << "the rows show record 3";
  // Stepping between records without edits leaves Changed false.
  EXPECT_FALSE(card->Changed());
}

}  // namespace

namespace {

// The ways a user leaves the record on display with a value typed but not
// yet committed.
enum class Leave { CloseButton, Esc, CloseBox, Next, Previous, Selector };

// Each way is done as a user would do it; the events are then processed so the card has reacted
// before the caller checks it.
void LeaveBy(CCardDlg& card, Leave way, QWidget* entry) {
  switch (way) {
    case Leave::CloseButton: {
      auto* close = ControlOf<QPushButton>(&card, CCardDlg::kClose);
      QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
      break;
    }
    case Leave::Esc: QTest::keyClick(entry, Qt::Key_Escape); break;
    case Leave::CloseBox: card.close(); break;
    case Leave::Next: {
      auto* next = ControlOf<QPushButton>(&card, CCardDlg::kNext);
      QTest::mouseClick(next, Qt::LeftButton, {}, next->rect().center());
      break;
    }
    case Leave::Previous: {
      auto* previous = ControlOf<QPushButton>(&card, CCardDlg::kPrevious);
      QTest::mouseClick(previous, Qt::LeftButton, {}, previous->rect().center());
      break;
    }
    case Leave::Selector: {
      auto* selector = ControlOf<QComboBox>(&card, CCardDlg::kRecordSelector);
      // setCurrentIndex alone does not emit activated, so the signal is emitted by hand, as for a
      // user's choice of the fourth record.
      selector->setCurrentIndex(3);
      emit selector->activated(3);
      break;
    }
  }
  ProcessAll();
}

const Leave kWaysOut[] = {Leave::CloseButton, Leave::Esc, Leave::CloseBox, Leave::Next, Leave::Previous, Leave::Selector};

// The card run modally as the table editor runs it; `act` works in it, and
// the card is closed afterwards if it is still open.
class ModalCard : public Card {
 protected:
  // The dialog lives on this stack frame; act runs while DoModal is in progress, and a false
  // result from WithModalDialog fails the test.
  void RunCard(int record, const std::function<void(CCardDlg&)>& act) {
    CCardDlg dialog(session->App().ScreenContext(), mixed, record, nullptr);
    const bool ran = WithModalDialog([&] { dialog.DoModal(); },
                                     [&](QWidget*) {
                                       act(dialog);
                                       // done(Rejected) ends the modal run when act left the card
                                       // open, so DoModal returns.
                                       if (dialog.isVisible()) dialog.done(QDialog::Rejected);
                                     });
    ASSERT_TRUE(ran);
  }
  static QLineEdit* EntryOf(CCardDlg& dialog, int field) {
    for (int k = 0; k < CCardDlg::kRowsPerPage; ++k)
      if (dialog.FieldOfRow(k) == field)
        return qobject_cast<QLineEdit*>(FindControl(&dialog, CCardDlg::IDC_FIRST_ENTRY + k));
    return nullptr;
  }
  static QLineEdit* TypeInto(CCardDlg& dialog, int field, const QString& text) {
    QLineEdit* entry = EntryOf(dialog, field);
    if (!entry) return nullptr;
    // The double click gives the entry focus as a user would; selectAll then makes the typing
    // replace its text.
    QTest::mouseDClick(entry, Qt::LeftButton, {}, entry->rect().center());
    entry->selectAll();
    // Each key follows the last after a delay of 60 ms.
    QTest::keyClicks(entry, text, {}, 60);
    return entry;
  }
};

TEST_F(ModalCard, EveryWayOutOfARecordStoresTheEntryTypedFirst) {
  for (const Leave way : kWaysOut) {
    SCOPED_TRACE(static_cast<int>(way));
    // Record 2's value is reset to 7 before each way, so every pass starts alike.
    SetValueAt(*mixed, 1, F_RANGE, L"7");
    boxes.texts.clear();
    bool changed = false;
    RunCard(2, [&](CCardDlg& dialog) {
      QLineEdit* entry = TypeInto(dialog, F_RANGE, QStringLiteral("23"));
      ASSERT_NE(entry, nullptr);
      LeaveBy(dialog, way, entry);
      changed = dialog.Changed();
    });
    // Each of the six ways stores 23 and shows no message, including Close, Esc and the close box.
    EXPECT_EQ(ValueAt(*mixed, 1, F_RANGE), L"23");
    EXPECT_TRUE(changed);
    EXPECT_EQ(boxes.texts, QStringList());
  }
}

TEST_F(ModalCard, ARefusedEntryKeepsTheRecordAndTheCardOnIt) {
  for (const Leave way : kWaysOut) {
    SCOPED_TRACE(static_cast<int>(way));
    const std::vector<uint8_t> before = RowBytes(*mixed);
    boxes.texts.clear();
    RunCard(2, [&](CCardDlg& dialog) {
      const QString shown = EntryOf(dialog, F_RANGE)->text();
      // 123 breaks the range 1..50 and has more digits than the stored value.
      QLineEdit* entry = TypeInto(dialog, F_RANGE, QStringLiteral("123"));
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry->text(), QStringLiteral("123")) << "nothing cut to the field's width";
      LeaveBy(dialog, way, entry);
      EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Range is 1 - 50")});
      EXPECT_TRUE(dialog.isVisible()) << "the card stays for a new try";
      EXPECT_EQ(dialog.RecordNumber(), 2);
      EXPECT_EQ(entry->text(), shown);
      // The entry holds the stored value again, so this second Close meets no refused entry and
      // closes the card.
      LeaveBy(dialog, Leave::CloseButton, entry);
      EXPECT_FALSE(dialog.isVisible()) << "Close again closes";
    });
    // The row's bytes stay the same across all six refusals.
    EXPECT_EQ(RowBytes(*mixed), before);
  }
}

}  // namespace
