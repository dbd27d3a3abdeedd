// The table editor window on a data object made in the test: initialisation
// and its refusals, the buttons and their rules, the record card and caption
// editing requests, header tool tips, resizing.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include "main_tool/captions/CaptionEditer.h"
#include "main_tool/editing/CardDlg.h"
#include "main_tool/editing/EcrGrid.h"
#include "main_tool/editing/FlexListDlg.h"
#include "main_tool/shell/EcrTilloraApp.h"
#include "main_tool/shell/SelectDlg.h"
#include "testing/qt/EditingSupport.h"
#include "main_tool/widgets/ControlId.h"
#include "main_tool/widgets/UmEvents.h"

namespace {

enum { T_SETTINGS, T_RECORDS, T_LOW };

// Fields of SETTINGS and LOW. The level tests expect RATE to be hidden at level 1 while LIMIT
// stays shown.
const std::vector<FieldDef> kSettingFields = {
    {L"RATE", 51, 0x2801, 2, INPUT_EDIT, CHECK_RANGE, 0, 99, 0, NO_LIST},
    {L"LIMIT", 52, 0x2802, 4, INPUT_EDIT, CHECK_RANGE, 0, 9999, 2, NO_LIST},
};
// Fields of RECORDS. Their ids 61 and 62 are also the caption numbers read for the columns.
// Caption 62 gives NAME its header and the tip "The record's name". Caption 61 gives CODE a tip of
// 80 characters.
const std::vector<FieldDef> kRecordFields = {
    {L"CODE", 61, 0x2B04, 8, INPUT_EDIT, CHECK_RANGE, 0, 99999999, 2, NO_LIST},
    {L"NAME", 62, 0x2400, 12, INPUT_EDIT, CHECK_NONE, 0, 0, 2, NO_LIST},
};

class TableEditor : public testing::Test {
 protected:
  // Each test starts from a new working folder holding the settings file and the caption file. It
  // then starts the application, which reads both.
  void SetUp() override {
    EnsureQApplication();
    // AutoPopup=0 keeps the record card from opening on its own; the one test that wants the card
    // sets m_nAutoPopup itself. The window title ends with DataPath.
    work.Write("Tillora.ini", "[DEFAULT]\nLanguage=ENG\nDataPath=./Data\n[OPTION]\nAutoPopup=0\n");
    // Section 0 holds the two level names, 11 and 12, that fill the level list. Section 17 names
    // the Update button of window 17. The last section holds the table and column captions: 71
    // becomes the list text of RECORDS, and 62 and 61 give the header and tip of NAME and CODE.
    work.WriteCaptionFile("Cap/ARVODLL_ENG.Cap", "[0]\n11=" + CaptionLine("Basic") + "\n12=" + CaptionLine("Dealer") +
                                                     "\n[17]\n2=" + CaptionLine("Write") +
                                                     "\n[268435456]\n71=" + CaptionLine("Listed records") + "\n62=" +
                                                     CaptionLine("Name", "The record's name") + "\n61=" +
                                                     CaptionLine("Code", std::string(80, 'x')) + "\n");
    app = std::make_unique<CEcrTilloraApp>();
    app->Start();  // binds the model library: its caption file is read
    // The tables are added in the order of the T_ constants. Of the three, only RECORDS shows Sort
    // and Import and has a caption of its own, and LOW is the one left out at level 1.
    data.AddTable({70, L"SETTINGS", 1, -1, 2}, kSettingFields);
    data.AddTable({71, L"RECORDS", 5, 0, 98}, kRecordFields);
    data.AddTable({72, L"LOW", 2, -1, 0}, kSettingFields);
  }
  void TearDown() override {
    // The editor was made with the application's screen context, so it is destroyed first.
    editor.reset();
    app.reset();
    // File choosers set by the tests capture their locals by reference. Clearing the hook keeps a
    // later test from calling into one that has finished.
    SetFileChooserHook(nullptr);
  }

  // Builds the editor on data for the given window (17 unless told otherwise, the window whose
  // caption section names Update). It waits until the editor is exposed, so that checks of
  // geometry, visibility and mouse position see a laid-out window.
  CFlexListDlg& Open(int32_t window = 17) {
    editor = std::make_unique<CFlexListDlg>(app->ScreenContext(), window, &data);
    editor->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    return *editor;
  }
  QPushButton* Button(const CControlDef& def) { return editor->Button(def); }
  // Returns the list texts in row order, as the user reads them, so a table with a caption appears
  // under the caption and not under its name.
  QStringList Listed() {
    QStringList texts;
    for (int row = 0; row < editor->TableList()->count(); ++row) texts << editor->TableList()->item(row)->text();
    return texts;
  }
  // The return to the menu only shows after pending events run. This is true when the
  // application's current window is then the selection dialog.
  bool BackToTheMenu() {
    ProcessAll();
    return qobject_cast<CSelectDlg*>(app->CurrentWindow()) != nullptr;
  }

  WorkingFolder work;
  // Records each message box text and answers Ok, so no box waits for a user.
  MessageBoxRecorder boxes{MsgAnswer::Ok};
  std::unique_ptr<CEcrTilloraApp> app;
  CTestData data;
  std::unique_ptr<CFlexListDlg> editor;
};

TEST_F(TableEditor, ListsTheTablesAndShowsTheFirst) {
  CFlexListDlg& dialog = Open();
  // The part after the dash is the DataPath from the settings file.
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ARVO-5X Ver1.00 - ./Data"));
  // Opening loads the data object exactly once.
  EXPECT_EQ(data.nLoads, 1);
  // RECORDS is listed by its caption 71; SETTINGS and LOW have no caption and keep their names.
  EXPECT_EQ(Listed(), (QStringList{QStringLiteral("SETTINGS"), QStringLiteral("Listed records"), QStringLiteral("LOW")}));
  EXPECT_EQ(dialog.TableList()->currentRow(), 0);
  EXPECT_EQ(dialog.Grid()->Table(), data.GetTable(T_SETTINGS));
  EXPECT_EQ(Button(CFlexListDlg::kUpdate)->text(), QStringLiteral("Write"));
  EXPECT_EQ(Button(CFlexListDlg::kSort)->text(), QString::fromUtf8("ソート")) << "no caption: template text";
  EXPECT_TRUE(Button(CFlexListDlg::kUpdate)->isEnabled());
  EXPECT_TRUE(Button(CFlexListDlg::kDump)->isVisible());
  EXPECT_FALSE(Button(CFlexListDlg::kSort)->isVisible());
  EXPECT_FALSE(Button(CFlexListDlg::kImportCsv)->isVisible());
  EXPECT_TRUE(Button(CFlexListDlg::kBack)->isDefault());
  // The level list exists but is hidden. Its two entries are the level names from caption section
  // 0.
  auto* levels = ControlOf<QComboBox>(&dialog, CFlexListDlg::kLevelList);
  ASSERT_NE(levels, nullptr);
  EXPECT_FALSE(levels->isVisible());
  EXPECT_EQ(levels->count(), 2);
  EXPECT_EQ(levels->currentIndex(), 0);
}

TEST_F(TableEditor, TheDisplayLevelFiltersTablesAndFields) {
  app->Config().m_nLevel = 1;
  CFlexListDlg& dialog = Open();
  // Only LOW is left out at level 1, and leaving it out shows no message.
  EXPECT_EQ(Listed(), (QStringList{QStringLiteral("SETTINGS"), QStringLiteral("Listed records")}));
  EXPECT_TRUE(dialog.Grid()->isColumnHidden(0)) << "RATE is of level 0";
  EXPECT_FALSE(dialog.Grid()->isColumnHidden(1));
  EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(TableEditor, WithoutLevelNamesTheGridShowsEveryField) {
  // This caption file has no section 0, so there are no level names. The application is started
  // again because captions are read at Start.
  work.WriteCaptionFile("Cap/ARVODLL_ENG.Cap", "[17]\n2=" + CaptionLine("Write") + "\n");
  app.reset();
  app = std::make_unique<CEcrTilloraApp>();
  app->Start();
  app->Config().m_nLevel = 1;
  CFlexListDlg& dialog = Open();
  EXPECT_EQ(Listed().size(), 2) << "the table list still follows the level";
  EXPECT_FALSE(dialog.Grid()->isColumnHidden(0));
}

TEST_F(TableEditor, NoTableAtTheLevelOrNoDataObjectReturnsToTheMenu) {
  struct Case {
    int level;
    bool withData;
    const char* message;
  };
  // Levels 99 and -1 match no table, and a null data object gives the other message. In every case
  // exactly one box is shown and the editor goes back to the menu.
  const Case cases[] = {
      {99, true, "There is no data that can be displayed at the current level"},
      {-1, true, "There is no data that can be displayed at the current level"},
      {0, false, "There is no pertinent data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // Each case starts from window 1, so the check after construction sees the editor's own return
    // to the menu.
    app->ShowWindow(1);
    app->Config().m_nLevel = c.level;
    boxes.texts.clear();
    // The editor is constructed but never shown, so the refusal and its message come from
    // construction alone.
    editor = std::make_unique<CFlexListDlg>(app->ScreenContext(), 18, c.withData ? &data : nullptr);
    EXPECT_EQ(boxes.texts, QStringList{QString::fromLatin1(c.message)});
    EXPECT_TRUE(BackToTheMenu());
    // Update stays disabled on a refused editor.
    EXPECT_FALSE(editor->Button(CFlexListDlg::kUpdate)->isEnabled());
  }
}

TEST_F(TableEditor, UpdateIsOffWhenTheFileDidNotLoad) {
  // A load result of 0 marks the file as not loaded. Writing is then barred, but the grid still
  // shows the table.
  data.nLoadResult = 0;
  Open();
  EXPECT_FALSE(Button(CFlexListDlg::kUpdate)->isEnabled());
  EXPECT_EQ(editor->Grid()->Table(), data.GetTable(T_SETTINGS)) << "the rows are shown all the same";
}

TEST_F(TableEditor, AnObjectLoadedBeforeIsNotLoadedAgain) {
  // An object already marked loaded is used as it is.
  data.m_bLoaded = 1;
  Open();
  EXPECT_EQ(data.nLoads, 0);
}

TEST_F(TableEditor, ChoosingATableShowsItAndItsButtons) {
  Open();
  // Selecting a list row switches the grid's table, and Sort and Import follow it. Dump stays
  // visible for each of the three tables.
  editor->TableList()->setCurrentRow(1);
  EXPECT_EQ(editor->Grid()->Table(), data.GetTable(T_RECORDS));
  EXPECT_TRUE(Button(CFlexListDlg::kSort)->isVisible());
  EXPECT_TRUE(Button(CFlexListDlg::kImportCsv)->isVisible());
  editor->TableList()->setCurrentRow(2);
  EXPECT_EQ(editor->SelectedTableIndex(), T_LOW);
  EXPECT_FALSE(Button(CFlexListDlg::kSort)->isVisible());
  EXPECT_FALSE(Button(CFlexListDlg::kImportCsv)->isVisible());
  EXPECT_TRUE(Button(CFlexListDlg::kDump)->isVisible());
}

TEST_F(TableEditor, UpdateSavesAndReportsTheOutcome) {
  Open();
  data.m_nChanges = 4;
  // A successful save runs once, shows "Update Success" and clears the change count.
  Button(CFlexListDlg::kUpdate)->click();
  EXPECT_EQ(data.nSaves, 1);
  EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Update Success")});
  EXPECT_EQ(data.m_nChanges, 0) << "nothing is left unsaved";

  boxes.texts.clear();
  // A save result of 0 makes the save fail. The box then names the overlapping unique key and has
  // no icon. The change count of 2 is kept, so the work still counts as unsaved.
  data.nSaveResult = 0;
  data.m_nChanges = 2;
  MsgIcon icon = MsgIcon::Information;
  // Takes the place of the recorder's hook so the icon is caught as well; it still records the
  // text and answers Ok.
  SetMessageBoxHook([&](const MessageBoxRequest& request) {
    boxes.texts << request.text;
    icon = request.icon;
    return MsgAnswer::Ok;
  });
  Button(CFlexListDlg::kUpdate)->click();
  EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Update Fail\nThe unique key (PLU code etc.) overlaps")});
  EXPECT_EQ(icon, MsgIcon::NoIcon);
  EXPECT_EQ(data.m_nChanges, 2);
}

TEST_F(TableEditor, SortSortsTheSelectedTable) {
  Open();
  editor->TableList()->setCurrentRow(1);
  // Sort hands the index of the selected table to the data object, once.
  Button(CFlexListDlg::kSort)->click();
  EXPECT_EQ(data.lstSorted, std::vector<int>{T_RECORDS});
}

TEST_F(TableEditor, DumpAndImportAskForAFileAndReportSuccess) {
  std::vector<FileDialogRequest> requests;
  QString answer = QStringLiteral("/tmp/out.txt");
  // Every file dialog request is recorded and answered with answer; an empty answer acts as a
  // cancel.
  SetFileChooserHook([&](const FileDialogRequest& request) {
    requests.push_back(request);
    return answer;
  });
  Open();
  editor->TableList()->setCurrentRow(1);
  // Dump asks for a path to save to, offering text, CSV and all-files filters. It then exports the
  // selected table there and reports Success.
  Button(CFlexListDlg::kDump)->click();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].mode, FileDialogMode::Save);
  EXPECT_EQ(requests[0].filter, QStringLiteral("Text Files (*.txt);;Csv Files (*.csv);;All Files (*)"));
  ASSERT_EQ(data.lstExports.size(), 1u);
  EXPECT_EQ(data.lstExports[0], std::make_pair(int{T_RECORDS}, std::wstring(L"/tmp/out.txt")));
  EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Success")});

  boxes.texts.clear();
  // The chosen import path does not exist, so reading fails. Exactly one box appears, starting
  // with the refusal text, and no change is counted.
  answer = QStringLiteral("/nonexistent/in.csv");
  Button(CFlexListDlg::kImportCsv)->click();
  EXPECT_EQ(requests.back().mode, FileDialogMode::Open);
  EXPECT_EQ(requests.back().defaultSuffix, QStringLiteral("csv"));
  ASSERT_EQ(boxes.texts.size(), 1) << "an unreadable file says so";
  EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("The file was not imported; the table is unchanged.")));
  EXPECT_EQ(data.m_nChanges, 0);

  answer.clear();  // cancelled
  Button(CFlexListDlg::kDump)->click();
  Button(CFlexListDlg::kImportCsv)->click();
  // After a cancel, neither button exports or reports anything, yet both still asked. Two dialogs
  // before and two now make four.
  EXPECT_EQ(data.lstExports.size(), 1u);
  EXPECT_EQ(requests.size(), 4u);
}

TEST_F(TableEditor, BackReturnsToTheFunctionMenu) {
  Open();
  Button(CFlexListDlg::kBack)->click();
  EXPECT_TRUE(BackToTheMenu());
}

TEST_F(TableEditor, TheCardOpenedByARightClickTakesTheNextClick) {
  Open();
  editor->TableList()->setCurrentRow(1);
  QHeaderView* rows = editor->Grid()->verticalHeader();
  bool closedByClick = false;
  // The right click lands 3 pixels into the second row header section, so the card opens on row 1
  // of RECORDS.
  const bool card = WithModalDialog(
      [&] { ClickThroughWindow(rows->viewport(), Qt::RightButton, QPoint(5, rows->sectionViewportPosition(1) + 3)); },
      [&](QWidget* modal) {
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no menu over the card";
        QTest::qWait(300);
        // If this first left click closes the card, the card took it. Otherwise the card is
        // rejected so its modal loop ends and the failure can be reported.
        ClickThroughWindow(ControlOf<QPushButton>(modal, CCardDlg::kClose), Qt::LeftButton);
        closedByClick = !modal->isVisible();
        if (!closedByClick) static_cast<QDialog*>(modal)->reject();
      });
  EXPECT_TRUE(card);
  EXPECT_TRUE(closedByClick) << "the first left click on the card reaches Close";
}

TEST_F(TableEditor, TheAutomaticRecordCardOpensOnRecordOneOfEachTable) {
  // With auto popup on, the card opens by itself when the editor opens and again when another
  // table is chosen.
  app->Config().m_nAutoPopup = 1;
  std::vector<std::pair<stTable_t*, int>> cards;
  const auto note = [&cards](QWidget* modal) {
    auto* card = qobject_cast<CCardDlg*>(modal);
    if (card) cards.emplace_back(card->Table(), card->RecordNumber());
    // Rejecting each card ends its modal loop, so the action that opened it can return.
    static_cast<QDialog*>(modal)->reject();
  };
  EXPECT_TRUE(WithModalDialog([this] { Open(); }, note));
  EXPECT_TRUE(WithModalDialog([this] { editor->TableList()->setCurrentRow(1); }, note));
  ASSERT_EQ(cards.size(), 2u);
  // Both cards show record number 1 of the table on display.
  EXPECT_EQ(cards[0], std::make_pair(data.GetTable(T_SETTINGS), 1));
  EXPECT_EQ(cards[1], std::make_pair(data.GetTable(T_RECORDS), 1));
}

TEST_F(TableEditor, HeaderTipsShowAfterTwoMovesInOneHeaderCell) {
  Open();
  editor->TableList()->setCurrentRow(1);
  QWidget* header = editor->Grid()->horizontalHeader()->viewport();
  const auto inColumn = [this](int field) {
    return QPoint(editor->Grid()->horizontalHeader()->sectionViewportPosition(field) + 4, 5);
  };
  // One move into the NAME header shows no tip. A second move inside the same section shows the
  // tip of caption 62.
  QTest::mouseMove(header, inColumn(1));
  EXPECT_FALSE(QToolTip::isVisible()) << "one move is not enough";
  QTest::mouseMove(header, inColumn(1) + QPoint(2, 0));
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), QStringLiteral("The record's name"));
  // CODE's tip is 80 characters long. After the same two moves in its section, no tip may remain
  // once the NAME tip has had up to 2 seconds (100 waits of 20 ms) to fade.
  QTest::mouseMove(header, inColumn(0));
  QTest::mouseMove(header, inColumn(0) + QPoint(2, 0));
  for (int wait = 0; wait < 100 && QToolTip::isVisible(); ++wait) QTest::qWait(20);  // the tip fades
  EXPECT_FALSE(QToolTip::isVisible()) << "a tip of 80 characters is not shown";
}

TEST_F(TableEditor, ColumnCaptionsAreEditedWhenCaptionEditingIsOn) {
  Open();
  editor->TableList()->setCurrentRow(1);
  QHeaderView* columns = editor->Grid()->horizontalHeader();
  const auto rightClickOnName = [columns] {
    // Right-clicks 4 pixels into the NAME header, column 1.
    QTest::mouseClick(columns->viewport(), Qt::RightButton, {}, QPoint(columns->sectionViewportPosition(1) + 4, 5));
  };
  QString window, caption;
  const auto note = [&](QWidget* modal) {
    if (qobject_cast<CCaptionEditer*>(modal)) {
      window = ControlOf<QLineEdit>(modal, CCaptionEditer::kWndNo)->text();
      caption = ControlOf<QLineEdit>(modal, CCaptionEditer::kCaptionNo)->text();
    }
    static_cast<QDialog*>(modal)->reject();
  };
  // With CapEdit off, the right click opens no dialog.
  EXPECT_FALSE(WithModalDialog(rightClickOnName, note)) << "CapEdit is off";
  app->Config().m_nCapEdit = 1;
  CRefreshWindowEvent settingsChanged(app->ScreenContext());  // screens learn of settings this way
  QCoreApplication::sendEvent(editor.get(), &settingsChanged);
  EXPECT_TRUE(WithModalDialog(rightClickOnName, note));
  // The caption editor shows the window in hex and the caption number in decimal: NAME's header is
  // caption 62 of the table caption window.
  EXPECT_EQ(window.toLongLong(nullptr, 16), WND_TABLE_CAPTIONS);
  EXPECT_EQ(caption, QStringLiteral("62"));
}

TEST_F(TableEditor, ARefreshReadsTheColumnCaptionsAgain) {
  Open();
  editor->TableList()->setCurrentRow(1);
  S_ECR_CAP renamed;
  renamed.text = L"Label";
  // The caption is changed in the manager only. The header shows it after the refresh event below.
  app->CaptionManager().SetCaption(WND_TABLE_CAPTIONS, 62, &renamed);
  CRefreshWindowEvent refresh(app->ScreenContext());
  QCoreApplication::sendEvent(editor.get(), &refresh);
  EXPECT_EQ(editor->Grid()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Label"));
  // After the refresh the column is 108 pixels wide (9 * 12).
  EXPECT_EQ(editor->Grid()->columnWidth(1), 9 * 12);
}

TEST_F(TableEditor, DumpAndImportMoveDownOnlyWhenTheWindowGrows) {
  Open();
  // The window grows from 640x440 to 740x500, which is 100 pixels across and 60 down.
  editor->resize(640, 440);
  ProcessAll();
  const QRect dump = Button(CFlexListDlg::kDump)->geometry();
  const QRect import = Button(CFlexListDlg::kImportCsv)->geometry();
  const QRect update = Button(CFlexListDlg::kUpdate)->geometry();
  const QSize grid = editor->Grid()->size();
  editor->resize(740, 500);
  ProcessAll();
  // Dump and Import keep their x and move down 60. Update moves by both amounts, and the grid
  // takes the whole growth in both directions.
  EXPECT_EQ(Button(CFlexListDlg::kDump)->geometry(), dump.translated(0, 60));
  EXPECT_EQ(Button(CFlexListDlg::kImportCsv)->geometry(), import.translated(0, 60));
  EXPECT_EQ(Button(CFlexListDlg::kUpdate)->geometry(), update.translated(100, 60));
  EXPECT_EQ(editor->Grid()->size(), grid + QSize(100, 60));
}

}  // namespace
