// The logo composer, the conversion dialog and the viewer as the user meets
// them: offscreen, through real clicks, drags and keys, with the real
// converter or a stand-in where a test needs one to wait or to fail.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "main_tool/logo/LogoBitmap.h"
#include "main_tool/logo/LogoDlg.h"
#include "main_tool/logo/LogoFrame.h"
#include "main_tool/logo/PictraCnvDlg.h"
#include "main_tool/logo/PictraViewDlg.h"
#include "main_tool/logo/StaticEx.h"
#include "common/CaptionMgr.h"
#include "history/History.h"
#include "main_tool/logo/tests/LogoScreenHarness.h"
#include "main_tool/shell/EcrTilloraApp.h"
#include "main_tool/shell/SelectDlg.h"
#include "platform/TextCodec.h"

namespace {

// These are the dot sizes of the header and footer logos, which the frame and the compositions
// take.
constexpr QSize kHeader(288, 216), kFooter(288, 108);

class Composer : public LogoScreens {
 protected:
  // The picture folder holds a white footer-sized picture and a header-sized
  // one with a blue square near its bottom-right corner.
  void SetUp() override {
    LogoScreens::SetUp();
    // A fatal failure in the base SetUp, such as a library that does not load, leaves no dialog to
    // build.
    if (HasFatalFailure()) return;
    WhitePicture(288, 108).save(QString::fromStdString(Picture("sample.bmp")));
    QImage shop = WhitePicture(288, 216);
    for (int y = 180; y < 210; ++y)
      for (int x = 250; x < 280; ++x) shop.setPixel(x, y, qRgb(30, 60, 200));
    shop.save(QString::fromStdString(Picture("shop.png")));
    // A file that is not a picture checks that the picture list filters by extension.
    root.Write("Bmp/notes.txt", "not a picture");
    dialog = std::make_unique<CLogoDlg>(Context(), CLogoDlg::kWindowNumber);
    // screen lets UseConverter send the refresh event to this dialog.
    screen = dialog.get();
    dialog->show();
    ProcessAll();
  }
  void TearDown() override {
    // The dialog goes before the base TearDown clears the hooks it may still use.
    dialog.reset();
    LogoScreens::TearDown();
  }

  template <typename Control>
  Control* Get(const CControlDef& def) const {
    return ControlOf<Control>(dialog.get(), def);
  }
  CStaticEx* Label(int line) const { return Get<CStaticEx>(CLogoDlg::kLabels[line]); }
  QWidget* Frame() const { return FindControl(dialog.get(), CLogoDlg::kFrame.id); }

  void ClickPicture(const QString& name) {
    QListWidget* pictures = Get<QListWidget>(CLogoDlg::kPictures);
    const QList<QListWidgetItem*> found = pictures->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    // Clicking the item's centre in the viewport goes through the list's own mouse handling, as a
    // user's click would, instead of setting the row directly.
    QTest::mouseClick(pictures->viewport(), Qt::LeftButton, {}, pictures->visualItemRect(found[0]).center());
  }

  // Convert, with every dialog that comes up handed to `act`.
  QStringList Convert(const std::function<void(QWidget*)>& act) {
    // The click runs inside WithModalDialogs, so each modal dialog it opens is caught while it is
    // shown.
    return WithModalDialogs([this] { QTest::mouseClick(Get<QPushButton>(CLogoDlg::kConvert), Qt::LeftButton); },
                            act);
  }

  std::unique_ptr<CLogoDlg> dialog;
};

// Clicking Close runs accept, which ends the viewer's modal loop. Any other modal dialog is left
// alone.
void CloseViewer(QWidget* modal) {
  if (auto* viewer = qobject_cast<CPictraViewDlg*>(modal))
    QTest::mouseClick(ControlOf<QPushButton>(viewer, CPictraViewDlg::kClose), Qt::LeftButton);
}

TEST_F(Composer, FrameTakesTheSizeOfTheSelectedLogo) {
  QComboBox* logos = Get<QComboBox>(CLogoDlg::kLogos);
  // The library holds two graphic objects, the header first and then the footer.
  ASSERT_EQ(logos->count(), 2);
  EXPECT_EQ(logos->itemText(0), QStringLiteral("GraphicHeader"));
  EXPECT_EQ(Frame()->size(), kHeader);
  const QPoint corner = Frame()->pos();
  // Down selects the footer, and the frame shrinks to 288 x 108 while keeping its top-left corner.
  QTest::keyClick(logos, Qt::Key_Down);
  EXPECT_EQ(Frame()->size(), kFooter);
  EXPECT_EQ(Frame()->pos(), corner);
  // The group box surrounds the frame by 5 pixels at the sides and bottom, and by 10 at the top.
  EXPECT_EQ(Get<QGroupBox>(CLogoDlg::kFrameGroup)->geometry(), Frame()->geometry().adjusted(-5, -10, 5, 5));
  QTest::keyClick(logos, Qt::Key_Up);
  EXPECT_EQ(Frame()->size(), kHeader);
}

TEST_F(Composer, TextOfEntryBoxTwoAppearsInLabelTwoAndTakesTheSizeAtFocus) {
  QLineEdit* line2 = Get<QLineEdit>(CLogoDlg::kTexts[1]);
  // Typing into entry box 2 fills label index 1 at once, at (5, 25) in the frame. Label 0 stays
  // empty.
  QTest::mouseClick(line2, Qt::LeftButton);
  QTest::keyClicks(line2, "Bread");
  CStaticEx* label = Label(1);
  EXPECT_EQ(label->text(), QStringLiteral("Bread"));
  EXPECT_EQ(label->pos(), QPoint(5, 25));
  EXPECT_GT(label->width(), 0);
  EXPECT_TRUE(Label(0)->text().isEmpty());
  const int smallHeight = label->height();

  QComboBox* sizes = Get<QComboBox>(CLogoDlg::kSize);
  EXPECT_EQ(sizes->currentText(), QStringLiteral("10"));
  QTest::mouseClick(Get<QCheckBox>(CLogoDlg::kBold), Qt::LeftButton);
  // End picks the last size of the list.
  QTest::keyClick(sizes, Qt::Key_End);  // "36"
  EXPECT_EQ(label->font().pointSize(), 10) << "a size change waits for the text or the focus";
  // Clicking back into the text box applies the pending bold and size to the label.
  QTest::mouseClick(line2, Qt::LeftButton);
  EXPECT_EQ(label->font().pointSize(), 36);
  EXPECT_TRUE(label->font().bold());
  // The larger font grows the label while its position stays.
  EXPECT_GT(label->height(), smallHeight);
  EXPECT_EQ(label->pos(), QPoint(5, 25));
}

TEST_F(Composer, LabelIsDraggedWithTheMouseButNeverPartlyOutsideTheFrame) {
  QLineEdit* line1 = Get<QLineEdit>(CLogoDlg::kTexts[0]);
  QTest::keyClicks(line1, "SALE");
  CStaticEx* label = Label(0);
  // A drag moves the label by the mouse's offset from the grab point. From (5, 5), a move of (40,
  // 30) lands at (45, 35).
  const QPoint grab(2, 2);
  QTest::mousePress(label, Qt::LeftButton, {}, grab);
  QTest::mouseMove(label, grab + QPoint(40, 30));
  EXPECT_EQ(label->pos(), QPoint(45, 35));
  QTest::mouseMove(label, grab + QPoint(400, 0));  // would leave the frame on the right
  EXPECT_EQ(label->pos(), QPoint(45, 35));
  // room is the number of free columns to the right of the label. Moving by exactly that puts the
  // right edge at frame width - 1, the last column inside.
  const int room = Frame()->width() - label->geometry().right() - 1;
  QTest::mouseMove(label, grab + QPoint(room, 0));  // exactly to the right edge
  EXPECT_EQ(label->geometry().right(), Frame()->width() - 1);
  // One pixel further would cross the edge, so the whole step is dropped.
  QTest::mouseMove(label, grab + QPoint(1, 0));
  EXPECT_EQ(label->geometry().right(), Frame()->width() - 1);
  QTest::mouseRelease(label, Qt::LeftButton, {}, grab);
  QTest::mouseMove(label, grab + QPoint(-20, 0));  // released: no drag
  EXPECT_EQ(label->geometry().right(), Frame()->width() - 1);
  EXPECT_TRUE(Frame()->rect().contains(label->geometry()));
}

TEST_F(Composer, PictureListShowsTheFoldersPicturesAndDrawsTheChosenOne) {
  QListWidget* pictures = Get<QListWidget>(CLogoDlg::kPictures);
  QStringList names;
  for (int row = 0; row < pictures->count(); ++row) names << pictures->item(row)->text();
  names.sort();
  EXPECT_EQ(names, (QStringList{QStringLiteral("sample.bmp"), QStringLiteral("shop.png")}));
  // Before any picture is chosen, (265, 195) is white. It lies inside the square at x 250..279, y
  // 180..209 of shop.png.
  EXPECT_EQ(dialog->Composition().pixelColor(265, 195), QColor(Qt::white)) << "no picture yet";
  ClickPicture(QStringLiteral("shop.png"));
  const QImage composition = dialog->Composition();
  // Blue is not white, so it prints black. Column 249 is just left of the square.
  EXPECT_EQ(composition.pixelColor(265, 195), QColor(Qt::black)) << "blue prints";
  EXPECT_EQ(composition.pixelColor(249, 195), QColor(Qt::white));
}

TEST_F(Composer, PictureThatDoesNotLoadLeavesTheFrameWhite) {
  ClickPicture(QStringLiteral("shop.png"));
  // sample.bmp is still listed, but its file is gone. The composition falls back to white at
  // header size instead of keeping shop.png.
  std::filesystem::remove(Picture("sample.bmp"));
  ClickPicture(QStringLiteral("sample.bmp"));
  const QImage composition = dialog->Composition();
  EXPECT_EQ(composition.size(), kHeader);
  EXPECT_EQ(composition.pixelColor(265, 195), QColor(Qt::white));
}

TEST_F(Composer, ChangingThePictureFolderAsksTheShellToKeepIt) {
  TempFolder other;
  other.Write("x.bmp", "");
  QString title;
  // The hook answers the folder dialog with a folder holding one picture, and it records the
  // dialog's caption.
  SetFolderChooserHook([&](const QString& caption, const QString&) {
    title = caption;
    return QString::fromStdString(other.Path());
  });
  QTest::mouseClick(Get<QPushButton>(CLogoDlg::kChangeFolder), Qt::LeftButton);
  ProcessAll();
  EXPECT_EQ(title, QStringLiteral("Select Bitmap Folder"));
  EXPECT_EQ(Get<QLabel>(CLogoDlg::kFolder)->text(), QString::fromStdString(other.Path()));
  EXPECT_EQ(Get<QListWidget>(CLogoDlg::kPictures)->count(), 1);
  // The shell hears of the new folder exactly once.
  EXPECT_EQ(shell.pictureFolders, std::vector<std::wstring>{other.WPath()});

  // An empty answer counts as a cancel: the folder label, the list and the shell stay as they
  // were.
  SetFolderChooserHook([](const QString&, const QString&) { return QString(); });
  QTest::mouseClick(Get<QPushButton>(CLogoDlg::kChangeFolder), Qt::LeftButton);
  ProcessAll();
  EXPECT_EQ(Get<QLabel>(CLogoDlg::kFolder)->text(), QString::fromStdString(other.Path()));
  EXPECT_EQ(shell.pictureFolders.size(), 1u);
  EXPECT_TRUE(Get<QListWidget>(CLogoDlg::kPictures)->isEnabled());
}

TEST_F(Composer, WithoutAPictureTheConverterGetsTempBmpAndNamesTheLogoBlunk) {
  // The test later reads Bmp/arguments and Bmp/given.bmp, which are the files this FakeConverter
  // leaves. Its run ends as cancelled, so no viewer opens.
  const FakeConverter converter(root.File("Bmp"), FakeConverter::Behaviour::RecordAndCancel);
  UseConverter(converter.Path());
  MessageBoxRecorder answers(MsgAnswer::Ok);
  const QStringList seen = Convert([](QWidget*) {});
  EXPECT_EQ(seen, QStringList{QStringLiteral("CPictraCnvDlg")});
  EXPECT_EQ(root.Read("Bmp/arguments"),
            platform::NativePath(PictureFolder()) + "/ temp.bmp BLUNK_E7H.ECR 0 0 1 0 0\n");
  const QImage given(QString::fromStdString(Picture("given.bmp")));
  // The picture handed over has the header's size even though no picture was chosen.
  EXPECT_EQ(given.size(), kHeader);
  EXPECT_FALSE(root.Exists("Bmp/temp.bmp")) << "removed after the conversion";
  EXPECT_EQ(answers.texts, QStringList{QStringLiteral("It canceled")});
}

TEST_F(Composer, CancelAsksTheConverterToStopWaitsAndOpensNoViewer) {
  const FakeConverter converter(root.File("Bmp"), FakeConverter::Behaviour::WaitForCancel);
  UseConverter(converter.Path());
  MessageBoxRecorder answers(MsgAnswer::Ok);
  bool busyBar = false;
  const QStringList seen = Convert([&](QWidget* modal) {
    // Only the conversion dialog is acted on, and any other modal dialog is left alone.
    if (!qobject_cast<CPictraCnvDlg*>(modal)) return;
    busyBar = ControlOf<QProgressBar>(modal, CPictraCnvDlg::kAnimation) != nullptr;  // no animation file
    // Cancel is pressed only once the converter runs, so the request reaches a live process.
    ASSERT_TRUE(converter.WaitUntilStarted());
    QTest::mouseClick(ControlOf<QPushButton>(modal, CPictraCnvDlg::kCancel), Qt::LeftButton);
  });
  EXPECT_EQ(seen, QStringList{QStringLiteral("CPictraCnvDlg")});
  EXPECT_TRUE(busyBar);
  // The converter closed on request rather than being killed.
  EXPECT_TRUE(converter.EndedByItself());
  EXPECT_EQ(answers.texts, QStringList{QStringLiteral("It canceled")});
  EXPECT_FALSE(root.Exists("Bmp/temp.bmp"));
}

TEST_F(Composer, ConversionOpensTheViewerOnTheNewFile) {
  // Down picks the footer, whose code E7F names the output SAMPLE_E7F.ECR.
  QTest::keyClick(Get<QComboBox>(CLogoDlg::kLogos), Qt::Key_Down);  // the footer
  ClickPicture(QStringLiteral("sample.bmp"));
  QString selected;
  bool canSet = false;
  const QStringList seen = Convert([&](QWidget* modal) {
    if (auto* viewer = qobject_cast<CPictraViewDlg*>(modal)) {
      selected = ControlOf<QListWidget>(viewer, CPictraViewDlg::kFiles)->currentItem()->text();
      canSet = ControlOf<QPushButton>(viewer, CPictraViewDlg::kSetAsLogo)->isEnabled();
      CloseViewer(viewer);
    }
  });
  EXPECT_EQ(seen, (QStringList{QStringLiteral("CPictraCnvDlg"), QStringLiteral("CPictraViewDlg")}));
  EXPECT_EQ(selected, QStringLiteral("SAMPLE_E7F.ECR"));
  // The freshly written file loads, so it can be set as the logo.
  EXPECT_TRUE(canSet);
  // 3888 bytes comes from 288 x 108 dots at one bit each, divided by 8.
  EXPECT_EQ(root.Read("Bmp/SAMPLE_E7F.ECR").size(), 3888u);
  EXPECT_FALSE(root.Exists("Bmp/temp.bmp"));
}

TEST_F(Composer, SecondConversionWhileAnotherProcessConvertsFailsAndLeavesItsPictureAlone) {
  // This temp.bmp belongs to the other run and must survive the refused conversion.
  root.Write("Bmp/temp.bmp", "the other conversion's picture");
  LockHolder other(runtime);
  MessageBoxRecorder answers(MsgAnswer::Ok);
  // A busy lock opens no modal dialog, and the failure shows as one message with the code in hex.
  EXPECT_TRUE(Convert([](QWidget*) {}).isEmpty());
  EXPECT_EQ(answers.texts, QStringList{QStringLiteral("Convert Fail\n CODE:f0010000 H")});
  EXPECT_EQ(root.Read("Bmp/temp.bmp"), "the other conversion's picture");
}

TEST_F(Composer, ConverterThatDoesNotStartIsReportedWithItsCode) {
  // No converter exists at this path, so Start fails with code 0xF0030000 and no temp.bmp is left
  // behind.
  UseConverter(PictureFolder() + L"/no-converter-here");
  MessageBoxRecorder answers(MsgAnswer::Ok);
  Convert([](QWidget*) {});
  EXPECT_EQ(answers.texts, QStringList{QStringLiteral("Convert Fail\n CODE:f0030000 H")});
  EXPECT_FALSE(root.Exists("Bmp/temp.bmp"));
}

TEST_F(Composer, BackAsksForTheFunctionMenu) {
  QTest::mouseClick(Get<QPushButton>(CLogoDlg::kBack), Qt::LeftButton);
  ProcessAll();
  // Back posts one show-window request, for window 16, to the shell.
  EXPECT_EQ(shell.shownWindows, std::vector<int32_t>{16});
}

TEST_F(Composer, PreviewOpensTheViewerOnTheCurrentLogo) {
  QString selected;
  const QStringList seen = WithModalDialogs(
      [this] { QTest::mouseClick(Get<QPushButton>(CLogoDlg::kPreview), Qt::LeftButton); },
      [&](QWidget* modal) {
        selected = ControlOf<QListWidget>(modal, CPictraViewDlg::kFiles)->currentItem()->text();
        CloseViewer(modal);
      });
  EXPECT_EQ(seen, QStringList{QStringLiteral("CPictraViewDlg")});
  // An empty initial file selects row 0, the register's GRP_HEAD.ECR.
  EXPECT_EQ(selected, QStringLiteral("GRP_HEAD.ECR"));
}

TEST_F(LogoScreens, WithoutLogoObjectsTheComposingControlsAreOff) {
  CScreenContext context = Context();
  // Without a library there are no logo objects, so only the controls in the second list stay
  // usable.
  context.pLibrary = nullptr;
  CLogoDlg dialog(context, CLogoDlg::kWindowNumber);
  for (const CControlDef* def : {&CLogoDlg::kLogos, &CLogoDlg::kConvert, &CLogoDlg::kPreview, &CLogoDlg::kFont,
                                 &CLogoDlg::kTexts[0], &CLogoDlg::kTexts[1], &CLogoDlg::kTexts[2],
                                 &CLogoDlg::kChangeFolder})
    EXPECT_FALSE(FindControl(&dialog, def->id)->isEnabled()) << def->id;
  for (const CControlDef* def : {&CLogoDlg::kBack, &CLogoDlg::kPictures, &CLogoDlg::kSize, &CLogoDlg::kBold})
    EXPECT_TRUE(FindControl(&dialog, def->id)->isEnabled()) << def->id;
}

class Viewer : public LogoScreens {
 protected:
  void SetUp() override {
    LogoScreens::SetUp();
    if (HasFatalFailure()) return;
    // A_E7H.ECR is a full header file with the top-left dot set. B_E7H.ECR is too short to load.
    // C_E7F.ECR has the footer's code and is not listed, and temp.bmp is not a logo file.
    std::string good(7776, '\0');
    good[35] = '\x01';  // the top-left dot
    root.Write("Bmp/A_E7H.ECR", good);
    root.Write("Bmp/B_E7H.ECR", std::string(100, '\0'));
    root.Write("Bmp/C_E7F.ECR", std::string(3888, '\0'));
    root.Write("Bmp/temp.bmp", "");
  }

  std::unique_ptr<CPictraViewDlg> Open(const std::wstring& initial) {
    // Logo(0) is the header, and the viewer loads files into it directly.
    auto viewer = std::make_unique<CPictraViewDlg>(Context(), *Logo(0), PictureFolder(), initial, nullptr);
    viewer->show();
    ProcessAll();
    return viewer;
  }

  static QStringList Entries(const CPictraViewDlg& viewer) {
    QStringList entries;
    const QListWidget* list = ControlOf<QListWidget>(&viewer, CPictraViewDlg::kFiles);
    for (int row = 0; row < list->count(); ++row) entries << list->item(row)->text();
    return entries;
  }

  static void ClickEntry(CPictraViewDlg& viewer, const QString& name) {
    QListWidget* list = ControlOf<QListWidget>(&viewer, CPictraViewDlg::kFiles);
    QListWidgetItem* item = list->findItems(name, Qt::MatchExactly).value(0);
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
  }

  // The frame as drawn on screen.
  static QImage Drawn(const CPictraViewDlg& viewer) {
    // grab renders the frame widget itself, so the red cross it draws for an unloaded logo is part
    // of the image.
    return FindControl(&viewer, CPictraViewDlg::kFrame.id)->grab().toImage();
  }

  // The check looks for red at the centre and near both top corners, and white at the top middle
  // between the arms of the cross.
  static bool ShowsRedCross(const QImage& drawn) {
    const QColor red(255, 0, 0);
    return drawn.pixelColor(drawn.width() / 2, drawn.height() / 2) == red && drawn.pixelColor(2, 2) == red &&
           drawn.pixelColor(drawn.width() - 3, 2) == red && drawn.pixelColor(drawn.width() / 2, 2) == QColor(Qt::white);
  }

  bool SetAllowed(const CPictraViewDlg& viewer) const {
    return ControlOf<QPushButton>(&viewer, CPictraViewDlg::kSetAsLogo)->isEnabled();
  }
};

TEST_F(Viewer, ListsTheRegisterLogoFirstThenTheConvertedFilesOfThisLogo) {
  const auto viewer = Open(L"");
  const QStringList entries = Entries(*viewer);
  ASSERT_EQ(entries.size(), 3);
  EXPECT_EQ(entries[0], QStringLiteral("GRP_HEAD.ECR"));
  EXPECT_EQ(QSet<QString>(entries.begin() + 1, entries.end()),
            (QSet<QString>{QStringLiteral("A_E7H.ECR"), QStringLiteral("B_E7H.ECR")}));
  EXPECT_EQ(FindControl(viewer.get(), CPictraViewDlg::kFrame.id)->size(), kHeader);
}

TEST_F(Viewer, MissingRegisterLogoShowsTheRedCrossAndCannotBeSet) {
  const auto viewer = Open(L"");
  EXPECT_EQ(ControlOf<QListWidget>(viewer.get(), CPictraViewDlg::kFiles)->currentRow(), 0);
  // The data folder has no GRP_HEAD.ECR yet, so row 0 does not load.
  EXPECT_TRUE(ShowsRedCross(Drawn(*viewer)));
  EXPECT_FALSE(SetAllowed(*viewer));
}

TEST_F(Viewer, ShortFileShowsTheRedCrossAGoodOneItsDots) {
  // The initial name is matched as a prefix ignoring case, so "b_e7h" selects B_E7H.ECR.
  const auto viewer = Open(L"b_e7h");
  EXPECT_EQ(ControlOf<QListWidget>(viewer.get(), CPictraViewDlg::kFiles)->currentItem()->text(),
            QStringLiteral("B_E7H.ECR"));
  EXPECT_TRUE(ShowsRedCross(Drawn(*viewer)));
  EXPECT_FALSE(SetAllowed(*viewer));
  ClickEntry(*viewer, QStringLiteral("A_E7H.ECR"));
  const QImage drawn = Drawn(*viewer);
  // Byte 35 set to 1 blackens the top-left dot, while its neighbour stays white.
  EXPECT_EQ(drawn.pixelColor(0, 0), QColor(Qt::black));
  EXPECT_EQ(drawn.pixelColor(1, 0), QColor(Qt::white));
  EXPECT_FALSE(ShowsRedCross(drawn));
  EXPECT_TRUE(SetAllowed(*viewer));
}

TEST_F(Viewer, SetAsLogoReplacesTheRegisterFileAndSaysSo) {
  root.Write("Data/GRP_HEAD.ECR", std::string(7776, '\0'));
  const auto viewer = Open(L"A_E7H.ECR");
  MessageBoxRecorder answers(MsgAnswer::Ok);
  QTest::mouseClick(ControlOf<QPushButton>(viewer.get(), CPictraViewDlg::kSetAsLogo), Qt::LeftButton);
  EXPECT_EQ(answers.texts, QStringList{QStringLiteral("It set it")});
  EXPECT_EQ(root.Read("Data/GRP_HEAD.ECR"), root.Read("Bmp/A_E7H.ECR"));
  // After setting, the logo points at the data folder.
  EXPECT_EQ(Logo(0)->m_strFolder, DataFolder());
  ClickEntry(*viewer, QStringLiteral("GRP_HEAD.ECR"));
  // Row 0 now loads the copied file, so its top-left dot is black.
  EXPECT_EQ(Drawn(*viewer).pixelColor(0, 0), QColor(Qt::black)) << "the register's logo is the new one";
}

TEST_F(Viewer, FailedCopyKeepsTheOldLogoAndSaysSo) {
  root.Write("Data/GRP_HEAD.ECR", std::string(7776, '\x11'));
  const auto viewer = Open(L"A_E7H.ECR");
  std::filesystem::remove(root.File("Bmp/A_E7H.ECR"));  // gone between the choice and the click
  MessageBoxRecorder answers(MsgAnswer::Ok);
  QTest::mouseClick(ControlOf<QPushButton>(viewer.get(), CPictraViewDlg::kSetAsLogo), Qt::LeftButton);
  EXPECT_EQ(answers.texts, QStringList{QStringLiteral("It failed in the setting of the file")});
  EXPECT_EQ(root.Read("Data/GRP_HEAD.ECR"), std::string(7776, '\x11'));
}

TEST_F(Viewer, SetAsLogoKeepsTheReplacedLogoInTheHistory) {
  const std::string old(7776, '\x11');
  root.Write("Data/GRP_HEAD.ECR", old);
  const auto viewer = Open(L"A_E7H.ECR");
  MessageBoxRecorder answers(MsgAnswer::Ok);
  QTest::mouseClick(ControlOf<QPushButton>(viewer.get(), CPictraViewDlg::kSetAsLogo), Qt::LeftButton);
  EXPECT_EQ(answers.texts, QStringList{QStringLiteral("It set it")});
  // One version is kept, tagged with the action "set-logo" that the viewer passes, and it holds
  // the old bytes.
  const auto versions = history::ListVersions(DataFolder(), L"GRP_HEAD.ECR");
  ASSERT_EQ(versions.size(), 1u);
  EXPECT_EQ(versions[0].strAction, L"set-logo");
  std::vector<uint8_t> kept;
  ASSERT_TRUE(history::ReadVersion(versions[0], kept));
  EXPECT_EQ(std::string(kept.begin(), kept.end()), old);
}

TEST_F(Viewer, AHistoryThatCannotBeWrittenKeepsTheOldLogoAndSaysWhy) {
  root.Write("Data/GRP_HEAD.ECR", std::string(7776, '\x11'));
  // A plain file named History blocks the history folder. Keeping the old file fails, and the copy
  // never runs.
  root.Write("Data/History", "a file where the history folder belongs");
  const auto viewer = Open(L"A_E7H.ECR");
  MessageBoxRecorder answers(MsgAnswer::Ok);
  QTest::mouseClick(ControlOf<QPushButton>(viewer.get(), CPictraViewDlg::kSetAsLogo), Qt::LeftButton);
  ASSERT_EQ(answers.texts.size(), 1);
  EXPECT_TRUE(answers.texts[0].startsWith(QStringLiteral("cannot keep the previous version of "))) << answers.texts[0].toStdString();
  EXPECT_EQ(root.Read("Data/GRP_HEAD.ECR"), std::string(7776, '\x11'));
}

// Compose text over a picture, convert with the real converter, set the
// result as the register's logo: the register file then holds exactly the
// composition's dots.
TEST_F(Composer, ComposedTextOverAPictureBecomesTheRegistersLogo) {
  ClickPicture(QStringLiteral("shop.png"));
  QTest::mouseClick(Get<QCheckBox>(CLogoDlg::kBold), Qt::LeftButton);
  QTest::keyClick(Get<QComboBox>(CLogoDlg::kSize), Qt::Key_End);
  QTest::mouseClick(Get<QLineEdit>(CLogoDlg::kTexts[0]), Qt::LeftButton);
  QTest::keyClicks(Get<QLineEdit>(CLogoDlg::kTexts[0]), "OPEN");
  // The label's rectangle is in frame coordinates and is later used to count the text's dots in
  // the logo.
  const QRect text = Label(0)->geometry();
  // The composition is taken before converting, so the logo that comes back can be compared with
  // it dot by dot.
  const QImage composed = dialog->Composition();

  MessageBoxRecorder answers(MsgAnswer::Ok);
  Convert([](QWidget* modal) {
    if (!qobject_cast<CPictraViewDlg*>(modal)) return;
    // Set-as-logo and then Close both run inside the viewer's modal loop.
    QTest::mouseClick(ControlOf<QPushButton>(modal, CPictraViewDlg::kSetAsLogo), Qt::LeftButton);
    CloseViewer(modal);
  });
  EXPECT_EQ(answers.texts, QStringList{QStringLiteral("It set it")});

  CEcrGraphic* header = Logo(0);
  // The logo is reloaded from the data folder to read the file the viewer copied there.
  ASSERT_EQ(header->LoadFile(DataFolder().c_str(), L"GRP_HEAD.ECR"), 1);
  const QImage logo = LogoPicture(*header);
  ASSERT_EQ(logo.size(), kHeader);
  int textDots = 0, differences = 0;
  for (int y = 0; y < logo.height(); ++y)
    for (int x = 0; x < logo.width(); ++x) {
      const bool black = logo.pixelColor(x, y) == QColor(Qt::black);
      // This counts the dots whose black or white differs between the logo and the composition.
      differences += black != (composed.pixelColor(x, y) == QColor(Qt::black));
      textDots += black && text.contains(x, y);
    }
  EXPECT_EQ(differences, 0);
  // More than 100 black dots inside the label's rectangle show that the text came through.
  EXPECT_GT(textDots, 100) << "the text's dots";
  EXPECT_EQ(logo.pixelColor(265, 195), QColor(Qt::black)) << "the picture's square";
  EXPECT_EQ(logo.pixelColor(150, 150), QColor(Qt::white));
}

}  // namespace

// A caption line of the caption file: font numbers, face, text, no tool tip.
std::string CaptionLine(const std::string& text) {
  const std::string separator = "\xe2\xbf\xbf";  // U+2FFF
  std::string line = "-13";
  // The fields are joined by the separator, and the caption text follows the face name. It is
  // closed by "0" and a final space.
  for (const char* field : {"0", "0", "0", "400", "0", "0", "0", "0", "0", "0", "0", "34", "DejaVu Sans"})
    line += separator + field;
  return line + separator + text + separator + "0" + separator + " ";
}

class CaptionedComposer : public LogoScreens {
 protected:
  void SetUp() override {
    LogoScreens::SetUp();
    if (HasFatalFailure()) return;
    // The sections give the composer's convert button and two messages, the conversion dialog's
    // cancel button, and the header logo's name. Everything else keeps its built-in text.
    const std::string file = "[22]\n2=" + CaptionLine("Make logo") + "\n7=" + CaptionLine("Stopped.") + "\n8=" +
                             CaptionLine("No logo made") + "\n[131094]\n3=" + CaptionLine("Stop") + "\n[268435456]\n8000=" +
                             CaptionLine("Header logo") + "\n";
    std::filesystem::create_directory(root.File("Cap"));
    // The caption file is written as UTF-16 LE with a byte-order mark.
    root.Write("Cap/ARVODLL_ENG.Cap", "\xFF\xFE" + platform::WideToUtf16Le(platform::Utf8ToWide(file)));
    ASSERT_EQ(captions.OpenCaptionFile(platform::FromNativePath(root.File("Cap")).c_str(), L"ARVODLL", L"ENG"), 1);
    pCaptions = &captions;
    dialog = std::make_unique<CLogoDlg>(Context(), CLogoDlg::kWindowNumber);
    screen = dialog.get();
    dialog->show();
    ProcessAll();
  }
  void TearDown() override {
    dialog.reset();
    LogoScreens::TearDown();
  }

  CCaptionMgr captions;
  std::unique_ptr<CLogoDlg> dialog;
};

TEST_F(CaptionedComposer, CaptionsNameTheControlsTheLogosAndTheMessages) {
  EXPECT_EQ(ControlOf<QPushButton>(dialog.get(), CLogoDlg::kConvert)->text(), QStringLiteral("Make logo"));
  // The file has no line for the preview button, so the expected text is the one the button shows
  // without a caption.
  EXPECT_EQ(ControlOf<QPushButton>(dialog.get(), CLogoDlg::kPreview)->text(), QString::fromUtf8("プレビュー"));
  EXPECT_EQ(ControlOf<QComboBox>(dialog.get(), CLogoDlg::kLogos)->itemText(0), QStringLiteral("Header logo"));
  // The footer has no caption line and keeps the name GraphicFooter.
  EXPECT_EQ(ControlOf<QComboBox>(dialog.get(), CLogoDlg::kLogos)->itemText(1), QStringLiteral("GraphicFooter"));

  const FakeConverter converter(root.File("Bmp"), FakeConverter::Behaviour::WaitForCancel);
  UseConverter(converter.Path());
  MessageBoxRecorder answers(MsgAnswer::Ok);
  QString cancelText;
  WithModalDialogs([this] { QTest::mouseClick(ControlOf<QPushButton>(dialog.get(), CLogoDlg::kConvert), Qt::LeftButton); },
                   [&](QWidget* modal) {
                     auto* cancel = ControlOf<QPushButton>(modal, CPictraCnvDlg::kCancel);
                     cancelText = cancel->text();
                     ASSERT_TRUE(converter.WaitUntilStarted());
                     QTest::mouseClick(cancel, Qt::LeftButton);
                   });
  EXPECT_EQ(cancelText, QStringLiteral("Stop"));
  // With a converter that cannot start, the failure message takes its captioned text with the code
  // appended.
  UseConverter(PictureFolder() + L"/no-converter-here");
  QTest::mouseClick(ControlOf<QPushButton>(dialog.get(), CLogoDlg::kConvert), Qt::LeftButton);
  EXPECT_EQ(answers.texts, (QStringList{QStringLiteral("Stopped."), QStringLiteral("No logo made\n CODE:f0030000 H")}));
}

// Resizing: the text boxes and their group move down and widen, the editing
// group grows, the frame and the picture list's neighbours above stay.
TEST_F(Composer, ResizingMovesTheTextBoxesAndKeepsTheFrame) {
  const QRect frame = Frame()->geometry(), text = Get<QLineEdit>(CLogoDlg::kTexts[0])->geometry();
  const QRect folder = Get<QLabel>(CLogoDlg::kFolder)->geometry(), size = Get<QComboBox>(CLogoDlg::kSize)->geometry();
  // The window grows by 100 x 60 pixels.
  dialog->resize(dialog->size() + QSize(100, 60));
  ProcessAll();
  EXPECT_EQ(Frame()->geometry(), frame);
  EXPECT_EQ(Get<QLabel>(CLogoDlg::kFolder)->geometry(), folder);
  // The text box moves down by 60 and widens by 100, while the frame and the folder label stay.
  EXPECT_EQ(Get<QLineEdit>(CLogoDlg::kTexts[0])->geometry(), text.adjusted(0, 60, 100, 60));
  EXPECT_EQ(Get<QComboBox>(CLogoDlg::kSize)->geometry(), size.translated(0, 60));
  // The labels remain children of the frame, so their frame positions are unaffected.
  EXPECT_EQ(Label(0)->parentWidget(), Frame());
}

// The function menu's logo button, through the shell.
TEST(LogoScreenInShell, FunctionMenuOpensTheComposerAndBackReturns) {
  EnsureQApplication();
  // The shell runs in a working folder with Data and Bmp, which appear as "./Data" in the title
  // and "./Bmp" in the folder label.
  WorkingFolder work;
  std::filesystem::create_directory(work.Path("Data"));
  std::filesystem::create_directory(work.Path("Bmp"));
  CEcrTilloraApp app;
  app.Start();
  // Window 16 is the function menu that Back returns to.
  app.ShowWindow(16);
  auto* menu = qobject_cast<CSelectDlg*>(app.CurrentWindow());
  ASSERT_NE(menu, nullptr);
  MessageBoxRecorder answers(MsgAnswer::Ok);
  QTest::mouseClick(menu->Button(CSelectDlg::kLogo), Qt::LeftButton);
  ProcessAll();
  auto* composer = qobject_cast<CLogoDlg*>(app.CurrentWindow());
  ASSERT_NE(composer, nullptr);
  // Opening the composer through the menu shows no message.
  EXPECT_TRUE(answers.texts.isEmpty());
  EXPECT_EQ(composer->windowTitle(), QStringLiteral("ARVO-5X Ver1.00 - ./Data"));
  EXPECT_EQ(ControlOf<QLabel>(composer, CLogoDlg::kFolder)->text(), QStringLiteral("./Bmp"));
  EXPECT_EQ(ControlOf<QComboBox>(composer, CLogoDlg::kLogos)->count(), 2);
  QTest::mouseClick(ControlOf<QPushButton>(composer, CLogoDlg::kBack), Qt::LeftButton);
  ProcessAll();
  EXPECT_NE(qobject_cast<CSelectDlg*>(app.CurrentWindow()), nullptr);
  app.Exit();
}
