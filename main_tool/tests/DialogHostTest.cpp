// The dialog host and the caption editor: captions bound to controls, right
// click caption editing, proportional resizing, Esc on a modal dialog.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "common/Profile.h"
#include "main_tool/captions/CaptionEditer.h"
#include "main_tool/shell/EcrTilloraApp.h"
#include "main_tool/shell/EcrTilloraDlg.h"
#include "main_tool/shell/SelectDlg.h"
#include "testing/qt/QtTestSupport.h"
#include "main_tool/widgets/CaptionFont.h"
#include "main_tool/widgets/ControlId.h"
#include "main_tool/widgets/EcrDialog.h"
#include "main_tool/widgets/UmEvents.h"
#include "platform/TextCodec.h"

namespace {

// Caption lines are split on this separator, so a caption text that contains it would break the
// line's field order.
constexpr char kSep[] = "\xE2\xBF\xBF";  // U+2FFF, the field separator of caption lines

// A caption line: font numbers, face, text, tool-tip flag and text.
std::string CaptionLine(int height, const std::string& face, const std::string& text, int toolTip = 0,
                        const std::string& toolTipText = " ") {
  std::string line = std::to_string(height);
  // Twelve font numbers follow the height, all 0 except the fourth (i == 3), which is 700; the
  // bound button in the menu test reports this as its font weight.
  for (int i = 0; i < 12; ++i) line += std::string(kSep) + (i == 3 ? "700" : "0");
  // For example, CaptionLine(20, "DejaVu Sans", "Really leave?") gives the height 20, the twelve
  // numbers, the face, the text, tool-tip flag 0 and a single space as tool-tip text.
  return line + kSep + face + kSep + text + kSep + std::to_string(toolTip) + kSep + toolTipText;
}

// A dialog with one control of each resizing kind.
class LayoutDialog : public CEcrDialog {
 public:
  // The resizing test measures every control's move or stretch from the template size set below,
  // not from the size the dialog first shows at.
  LayoutDialog() : CEcrDialog(CScreenContext(), 999, 0x30) {
    grid = new QTableView(this);
    grid->setGeometry(10, 10, 200, 100);
    list = new QListWidget(this);
    list->setGeometry(220, 10, 80, 100);
    button = new QPushButton(QStringLiteral("OK"), this);
    button->setGeometry(10, 120, 80, 30);
    // Resizing is worked out from this 320 x 160 template: a button keeps its offset from the
    // bottom right, a grid stretches both ways, and a list stretches only in height.
    SetTemplateSize(320, 160);
  }
  QTableView* grid;
  QListWidget* list;
  QPushButton* button;
};

class DialogHost : public testing::Test {
 protected:
  void SetUp() override {
    EnsureQApplication();
    // CapEdit() is virtual, so the fixture subclass writes 0 here and the same setup runs with
    // right-click caption editing switched off.
    work.Write("Tillora.ini", "[DEFAULT]\nLanguage=ENG\n[OPTION]\nCapEdit=" + std::string(CapEdit()) + "\n");
    // Section 0, key 1 holds the exit question. In section 16, key 0 is the window comment the
    // editor shows and key 1 is the Departments caption with its tool tip on; key 2 (PLU) is left
    // out.
    work.WriteCaptionFile("Cap/ARVODLL_ENG.Cap", "[0]\n1=" + CaptionLine(20, "DejaVu Sans", "Really leave?") +
                                                     "\n[16]\n0=" + CaptionLine(12, "DejaVu Sans", "Function menu") +
                                                     "\n1=" + CaptionLine(18, "DejaVu Serif", "Departments", 1,
                                                                          "Edit the departments") + "\n");
    app = std::make_unique<CEcrTilloraApp>();
    app->Start();
    // Window 16 is the function menu; ProcessAll must run before CurrentWindow is read so that
    // showing it has finished.
    app->ShowWindow(16);
    ProcessAll();
    // qobject_cast yields null if another window is current, which is why each test asserts menu
    // first.
    menu = qobject_cast<CSelectDlg*>(app->CurrentWindow());
  }
  void TearDown() override { app.reset(); }
  virtual const char* CapEdit() const { return "1"; }

  // Right click on the control; the editor, when one comes up, is handed to `act`.
  bool RightClick(QWidget* control, const std::function<void(CCaptionEditer*)>& act) {
    // The return value tells whether any modal dialog came up at all, so a right click that opens
    // nothing returns false.
    return WithModalDialog([control] { QTest::mouseClick(control, Qt::RightButton); },
                           [&](QWidget* modal) {
                             auto* editor = qobject_cast<CCaptionEditer*>(modal);
                             if (editor) act(editor);
                             // Every modal that comes up is rejected after `act`, editor or not,
                             // so the modal loop always returns and the test cannot hang.
                             static_cast<QDialog*>(modal)->reject();
                           });
  }

  WorkingFolder work;
  std::unique_ptr<CEcrTilloraApp> app;
  CSelectDlg* menu = nullptr;
};

class DialogHostWithoutCaptionEditing : public DialogHost {
  // Only the CapEdit value in the ini file differs from the base fixture.
  const char* CapEdit() const override { return "0"; }
};

TEST_F(DialogHost, BoundControlsShowTheirCaptionWithFontAndToolTip) {
  ASSERT_NE(menu, nullptr);
  QPushButton* dept = menu->Button(CSelectDlg::kDept);
  EXPECT_EQ(dept->text(), QStringLiteral("Departments"));
  // The fourth numeric field of the caption line (700) becomes the weight checked on the next
  // line.
  EXPECT_EQ(dept->font().pixelSize(), 18);
  EXPECT_EQ(dept->font().weight(), 700);
  EXPECT_EQ(dept->toolTip(), QStringLiteral("Edit the departments"));
  // Key 2 has no caption line, so the button keeps the text and empty tool tip from its template.
  EXPECT_EQ(menu->Button(CSelectDlg::kPlu)->text(), QStringLiteral("PLU"));  // no caption: template text
  EXPECT_TRUE(menu->Button(CSelectDlg::kPlu)->toolTip().isEmpty());
}

TEST_F(DialogHost, ACaptionAddedLaterIsShownAfterTheRefresh) {
  ASSERT_NE(menu, nullptr);
  S_ECR_CAP caption;
  // A negative lfHeight is taken by size: -14 comes out as a 14 pixel font.
  caption.font.lfHeight = -14;
  caption.text = L"Price\r\nlook-ups";
  // The caption goes only into the manager; the button is unchanged until a refresh event reaches
  // the window.
  app->CaptionManager().SetCaption(16, 2, &caption);
  EXPECT_EQ(menu->Button(CSelectDlg::kPlu)->text(), QStringLiteral("PLU"));
  CRefreshWindowEvent refresh(app->ScreenContext());
  QCoreApplication::sendEvent(menu, &refresh);
  // The caption's "\r\n" is shown as a single "\n".
  EXPECT_EQ(menu->Button(CSelectDlg::kPlu)->text(), QStringLiteral("Price\nlook-ups"));
  EXPECT_EQ(menu->Button(CSelectDlg::kPlu)->font().pixelSize(), 14);
}

TEST_F(DialogHost, RightClickOnADisabledButtonEditsItsCaptionAndTheFileGetsIt) {
  ASSERT_NE(menu, nullptr);
  QPushButton* plu = menu->Button(CSelectDlg::kPlu);
  // A disabled button still opens the editor on a right click.
  ASSERT_FALSE(plu->isEnabled());  // no data folder: the PLU button is disabled
  bool opened = RightClick(plu, [](CCaptionEditer* editor) {
    // The window number shows in hex: window 16 is shown as "10".
    EXPECT_EQ(ControlOf<QLineEdit>(editor, CCaptionEditer::kWndNo)->text(), QStringLiteral("10"));
    EXPECT_EQ(ControlOf<QLineEdit>(editor, CCaptionEditer::kCaptionNo)->text(), QStringLiteral("2"));
    EXPECT_EQ(ControlOf<QLabel>(editor, CCaptionEditer::kWndComment)->text(), QStringLiteral("Function menu"));
    EXPECT_TRUE(ControlOf<QLineEdit>(editor, CCaptionEditer::kCaption)->text().isEmpty());
    // No caption exists under key 2 yet, so the editor starts from the default font: height 12,
    // face MS UI Gothic.
    EXPECT_EQ(editor->FontDescription().lfHeight, 12);  // a new caption starts in the default font
    EXPECT_EQ(FaceName(editor->FontDescription()), QStringLiteral("MS UI Gothic"));
    ControlOf<QLineEdit>(editor, CCaptionEditer::kCaption)->setText(QStringLiteral("PLU list"));
    QTest::mouseClick(ControlOf<QPushButton>(editor, CCaptionEditer::kUpdate), Qt::LeftButton);  // Update
    QTest::mouseClick(ControlOf<QPushButton>(editor, CCaptionEditer::kClose), Qt::LeftButton);     // Close
  });
  ASSERT_TRUE(opened);
  EXPECT_EQ(plu->text(), QStringLiteral("PLU list"));

  // The cached caption reaches the file only on this flush; the file is read back as UTF-16LE,
  // section "16", key "2".
  app->CaptionManager().FlushCaptions();
  CProfile file(CProfile::Encoding::Utf16Le);
  ASSERT_TRUE(file.Load(work.Folder().WPath() + L"/Cap/ARVODLL_ENG.Cap"));
  const std::wstring line = file.GetString(L"16", L"2");
  EXPECT_NE(line.find(L"PLU list"), std::wstring::npos) << platform::WideToUtf8(line);
  EXPECT_NE(line.find(L"MS UI Gothic"), std::wstring::npos);
}

TEST_F(DialogHost, EscInTheEditorKeepsTheOldTextUntilTheNextRefresh) {
  ASSERT_NE(menu, nullptr);
  QPushButton* dept = menu->Button(CSelectDlg::kDept);
  // Update stores the edit, then Esc closes the editor. The button keeps its old text because
  // nothing has refreshed it yet.
  ASSERT_TRUE(RightClick(dept, [](CCaptionEditer* editor) {
    EXPECT_EQ(ControlOf<QLineEdit>(editor, CCaptionEditer::kCaption)->text(), QStringLiteral("Departments"));
    EXPECT_EQ(ControlOf<QPlainTextEdit>(editor, CCaptionEditer::kToolTipText)->toPlainText(),
              QStringLiteral("Edit the departments"));
    // Unchecking the box clears only the tool-tip flag; the cached tool-tip text is kept, as the
    // check below shows.
    ControlOf<QCheckBox>(editor, CCaptionEditer::kToolTip)->click();  // tool tip off, text kept
    ControlOf<QLineEdit>(editor, CCaptionEditer::kCaption)->setText(QStringLiteral("DEPT new"));
    QTest::mouseClick(ControlOf<QPushButton>(editor, CCaptionEditer::kUpdate), Qt::LeftButton);
    QTest::keyClick(editor, Qt::Key_Escape);
  }));
  EXPECT_EQ(dept->text(), QStringLiteral("Departments"));
  const S_ECR_CAP* cached = app->CaptionManager().GetCaption(16, 1);
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(cached->nToolTip, 0);
  EXPECT_EQ(cached->toolTip, L"Edit the departments");
  CRefreshWindowEvent refresh(app->ScreenContext());
  QCoreApplication::sendEvent(menu, &refresh);
  EXPECT_EQ(dept->text(), QStringLiteral("DEPT new"));
  // With the flag at 0 the refresh shows no tool tip, although the text is still in the cache.
  EXPECT_TRUE(dept->toolTip().isEmpty());
}

TEST_F(DialogHost, RightClickOnAnUnboundControlOpensNothingAndTheNextOneWorks) {
  // Window 1 is the main dialog, whose kSelect button has a caption binding.
  app->ShowWindow(1);
  ProcessAll();
  QWidget* screen = app->CurrentWindow();
  QLabel* unbound = nullptr;
  for (QLabel* label : screen->findChildren<QLabel*>())
    if (ControlIdOf(label) == 0) unbound = label;
  ASSERT_NE(unbound, nullptr);
  // Nothing opens on an unbound control, yet the right click that follows on a bound button must
  // still open the editor.
  EXPECT_FALSE(RightClick(unbound, [](CCaptionEditer*) {}));
  EXPECT_TRUE(RightClick(ControlOf<QPushButton>(screen, CEcrTilloraDlg::kSelect), [](CCaptionEditer* editor) {
    EXPECT_EQ(ControlOf<QLineEdit>(editor, CCaptionEditer::kWndNo)->text(), QStringLiteral("1"));
  }));
}

TEST_F(DialogHostWithoutCaptionEditing, RightClickDoesNothingSpecial) {
  ASSERT_NE(menu, nullptr);
  // With CapEdit=0 a right click opens no modal dialog.
  EXPECT_FALSE(RightClick(menu->Button(CSelectDlg::kDept), [](CCaptionEditer*) {}));
}

TEST_F(DialogHost, TheExitQuestionComesFromTheCaptionFile) {
  // The recorder answers No so that the exit is refused, and it keeps the text of each question
  // asked.
  MessageBoxRecorder answers(MsgAnswer::No);
  app->AskExit();
  // The question text comes from section 0, key 1 of the caption file.
  EXPECT_EQ(answers.texts, QStringList{QStringLiteral("Really leave?")});
}

TEST(DialogHostLayout, ResizingMovesButtonsAndStretchesGridsAndLists) {
  EnsureQApplication();
  LayoutDialog dialog;
  dialog.show();
  QCoreApplication::processEvents();
  // Growing by 100 x 50 moves the button from (10,120) to (110,170), stretches the grid from 200 x
  // 100 to 300 x 150, and gives the list only the extra 50 in height.
  dialog.resize(420, 210);  // 100 wider, 50 taller
  QCoreApplication::processEvents();
  EXPECT_EQ(dialog.button->geometry(), QRect(110, 170, 80, 30));
  EXPECT_EQ(dialog.grid->geometry(), QRect(10, 10, 300, 150));
  EXPECT_EQ(dialog.list->geometry(), QRect(220, 10, 80, 150));
  // Going back to the template size puts the button exactly where it started, so the positions are
  // not built up step by step.
  dialog.resize(320, 160);
  QCoreApplication::processEvents();
  EXPECT_EQ(dialog.button->geometry(), QRect(10, 120, 80, 30));
}

TEST(DialogHostLayout, EscCancelsAModalDialog) {
  EnsureQApplication();
  MessageBoxRecorder answers(MsgAnswer::Yes);
  LayoutDialog dialog;
  int result = -1;
  // Esc inside the modal loop must reject it without asking anything; the recorder would have
  // answered Yes to any question, and none appears.
  EXPECT_TRUE(WithModalDialog([&] { result = dialog.DoModal(); },
                              [](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); }));
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_TRUE(answers.texts.isEmpty());
}

TEST(CaptionFont, LogFontNumbersMakeTheFontAndComeBack) {
  EnsureQApplication();
  S_LOGFONT logFont;
  // lfHeight -20 gives a 20 pixel font and comes back as -20; weight, italic and face make the
  // same round trip.
  logFont.lfHeight = -20;
  logFont.lfWeight = 700;
  logFont.lfItalic = 1;
  logFont.lfPitchAndFamily = FF_SWISS;
  SetFaceName(logFont, QStringLiteral("DejaVu Sans"));
  const QFont font = FontFromLogFont(logFont);
  EXPECT_EQ(font.pixelSize(), 20);
  EXPECT_EQ(font.weight(), 700);
  EXPECT_TRUE(font.italic());
  const S_LOGFONT back = LogFontFromFont(font, logFont);
  EXPECT_EQ(back.lfHeight, -20);
  EXPECT_EQ(back.lfWeight, 700);
  EXPECT_EQ(back.lfItalic, 1);
  EXPECT_EQ(FaceName(back), QStringLiteral("DejaVu Sans"));
}

TEST(CaptionEditerAlone, ShowsTableCaptionWindowInHexAndStoresUnderIt) {
  EnsureQApplication();
  WorkingFolder work;
  CEcrTilloraApp app;
  // The editor needs an open caption file to store into, even though this one starts out empty.
  app.CaptionManager().OpenCaptionFile(L"./Cap", L"M", L"ENG");
  // With no parent the editor is built directly instead of through a right click.
  CCaptionEditer editor(app.ScreenContext(), WND_TABLE_CAPTIONS, 7, nullptr);
  // WND_TABLE_CAPTIONS is shown in hex, and the comment falls back to "Unknown Window" because the
  // file has no entry for it.
  EXPECT_EQ(ControlOf<QLineEdit>(&editor, CCaptionEditer::kWndNo)->text(), QStringLiteral("10000000"));
  EXPECT_EQ(ControlOf<QLabel>(&editor, CCaptionEditer::kWndComment)->text(), QStringLiteral("Unknown Window"));
  ControlOf<QLineEdit>(&editor, CCaptionEditer::kCaption)->setText(QStringLiteral("Unit price"));
  QTest::mouseClick(ControlOf<QPushButton>(&editor, CCaptionEditer::kUpdate), Qt::LeftButton);
  // Update stores the caption under that window and number at once and marks the editor as
  // changed.
  EXPECT_TRUE(editor.Changed());
  const S_ECR_CAP* stored = app.CaptionManager().GetCaption(WND_TABLE_CAPTIONS, 7);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->text, L"Unit price");
  // A caption first made in this editor gets tool-tip flag 1.
  EXPECT_EQ(stored->nToolTip, 1);
}

// The font dialog opens on the caption's own font: OK at once keeps it.
TEST(CaptionEditerAlone, TheFontDialogStartsFromTheCaptionsFont) {
  struct Case {
    const char* face;
    int32_t weight;
    uint8_t italic;
  };
  // The last case names a face that is not installed, with weight 0, so the dialog has to fall
  // back to another face.
  const Case cases[] = {
      {"DejaVu Sans", 400, 0}, {"DejaVu Sans", 700, 0}, {"DejaVu Sans", 400, 1},
      {"DejaVu Serif", 400, 0}, {"MS UI Gothic", 0, 0},  // a face this machine lacks
  };
  EnsureQApplication();
  WorkingFolder work;
  CEcrTilloraApp app;
  app.CaptionManager().OpenCaptionFile(L"./Cap", L"M", L"ENG");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.weight) + " " + std::to_string(c.italic));
    S_ECR_CAP caption;
    caption.font.lfHeight = -13;
    caption.font.lfWeight = c.weight;
    caption.font.lfItalic = c.italic;
    SetFaceName(caption.font, QString::fromLatin1(c.face));
    caption.text = L"Price";
    // Each case overwrites caption 7, so every editor opens on that case's font.
    app.CaptionManager().SetCaption(WND_TABLE_CAPTIONS, 7, &caption);
    CCaptionEditer editor(app.ScreenContext(), WND_TABLE_CAPTIONS, 7, nullptr);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    auto* font = ControlOf<QPushButton>(&editor, CCaptionEditer::kFont);
    QFont offered;
    // The Font button is clicked at its centre; the handler reads the font the dialog offers and
    // accepts at once.
    ASSERT_TRUE(WithModalDialog([&] { QTest::mouseClick(font, Qt::LeftButton, {}, font->rect().center()); },
                                [&](QWidget* modal) {
                                  auto* dialog = qobject_cast<QFontDialog*>(modal);
                                  ASSERT_NE(dialog, nullptr);
                                  offered = dialog->currentFont();
                                  dialog->accept();
                                }));
    EXPECT_EQ(offered.italic(), c.italic != 0);
    // Weights are only compared against the 600 (DemiBold) threshold, because the face a font maps
    // to may report a nearby weight.
    EXPECT_EQ(offered.weight() >= QFont::DemiBold, c.weight >= 600);
    EXPECT_EQ(editor.FontDescription().lfItalic, c.italic);
    // Accepting without changes must leave the editor's font description on the same side of 600
    // and with the same italic flag.
    EXPECT_EQ(editor.FontDescription().lfWeight >= 600, c.weight >= 600);
  }
}

}  // namespace

TEST_F(DialogHostWithoutCaptionEditing, ARightClickWhereNothingIsBoundOffersTheAboutEntry) {
  ASSERT_NE(menu, nullptr);
  // PopupMenuEntries collects the entries of the popup menu the right click brings up; with
  // caption editing off, the only entry is the about item.
  const QStringList entries =
      PopupMenuEntries([this] { ClickThroughWindow(menu->Button(CSelectDlg::kBack), Qt::RightButton); });
  EXPECT_EQ(entries, QStringList{QStringLiteral("Version Info EcrTillora(&A)...")});
}
