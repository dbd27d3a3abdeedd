// Keyvane's window driven through its widgets: the keyboard as programmed,
// the key pitch typed in and kept in Tillora.ini, the sheet saved as PDF and
// PNG through the buttons.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <cmath>

#include "KeyboardFixture.h"
#include "KeyvaneRun.h"
#include "TestApplication.h"
#include "keyboard_layout/KeyboardSession.h"
#include "keyboard_layout/keyvane/KeyvaneWindow.h"

namespace {

// Each test opens a session over a register folder whose service-mode image holds the sample
// keyboard with one code changed, then shows a window over that layout with the title suffix "ARVO
// - ./Data" and the pitch from Tillora.ini.
class KeyvaneWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    KeyCodes codes = SampleKeyboard();
    // Later, the grid must show "200" in this cell.
    codes[2][5] = 200;  // a damaged code
    folder.WriteServiceMode(ServiceModeImage(codes));
    std::string error;
    // An assertion failing in SetUp skips the test body, and the session's error text is printed.
    ASSERT_TRUE(session.Open(ReadTilloraSettings(), L"./Cap", L"ENG", error)) << error;
    window = std::make_unique<CKeyvaneWindow>(session.Layout(), QStringLiteral("ARVO - ./Data"), ReadTilloraSettings());
    // The chooser stands in for the file dialog: every save goes to legends.<suffix> in the
    // register folder, so the tests know the file's name without user input.
    window->SetFileChooser([this](const QString&, const QString&, const QString& suffix) {
      return QString::fromStdString(folder.Path("legends." + suffix.toStdString()));
    });
    window->show();
    // Waits until the window is on screen, so the mouse clicks that follow land on laid-out
    // widgets.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  template <typename Widget>
  Widget* Find(const char* name) {
    // Looks a child up by its object name; a missing one records a non-fatal failure that names
    // it, and null is returned.
    Widget* widget = window->findChild<Widget*>(QLatin1String(name));
    EXPECT_NE(nullptr, widget) << name;
    return widget;
  }
  void Click(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
  // Ctrl+A selects the spin box's whole text so the typed text replaces the value rather than
  // adding to it, and Return commits it.
  void TypePitch(const char* text) {
    QDoubleSpinBox* pitch = Find<QDoubleSpinBox>("pitch");
    pitch->setFocus();
    QTest::keyClick(pitch, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(pitch, text);
    QTest::keyClick(pitch, Qt::Key_Return);
  }

  RegisterFolder folder;
  CKeyboardSession session;
  std::unique_ptr<CKeyvaneWindow> window;
};

TEST_F(KeyvaneWindowTest, ShowsEveryKeyByNameWithTheFixedKeysGrey) {
  QTableWidget* grid = Find<QTableWidget>("keyGrid");
  ASSERT_EQ(KEY_ROWS, grid->rowCount());
  ASSERT_EQ(KEY_COLUMNS, grid->columnCount());
  const CKeyboardLayout& layout = session.Layout();
  for (int row = 0; row < KEY_ROWS; ++row) {
    for (int column = 0; column < KEY_COLUMNS; ++column) {
      const QTableWidgetItem* cell = grid->item(row, column);
      ASSERT_NE(nullptr, cell);
      EXPECT_EQ(QString::fromStdWString(layout.KeyName(row, column)), cell->text());
      // A cell counts as grey only with exactly this colour; each key that cannot be assigned must
      // be grey, and each assignable one must not be.
      const bool grey = cell->background().color() == QColor(0xDC, 0xDC, 0xDC);
      EXPECT_EQ(!layout.IsAssignable(row, column), grey) << row << "," << column;
    }
  }
  EXPECT_EQ(QStringLiteral("RF"), grid->item(0, 0)->text());
  EXPECT_EQ(QStringLiteral("CLERK"), grid->item(0, 1)->text());
  EXPECT_EQ(QStringLiteral("200"), grid->item(2, 5)->text());
  EXPECT_EQ(QStringLiteral("Keyvane - ARVO - ./Data"), window->windowTitle());
}

TEST_F(KeyvaneWindowTest, TypingInTheGridChangesNothing) {
  QTableWidget* grid = Find<QTableWidget>("keyGrid");
  const QRect cell = grid->visualItemRect(grid->item(3, 3));
  // A double-click would open an editor on an editable cell. The typing and Return that follow
  // would then commit "VOID", so both the shown name and the layout's code must still be the
  // originals.
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  QTest::keyClicks(grid->viewport(), "VOID");
  QTest::keyClick(grid->viewport(), Qt::Key_Return);
  EXPECT_EQ(QString::fromStdWString(session.Layout().KeyName(3, 3)), grid->item(3, 3)->text());
  EXPECT_EQ(SampleKeyboard()[3][3], session.Layout().Code(3, 3));
}

TEST_F(KeyvaneWindowTest, TheTypedPitchIsKeptAndPrinted) {
  // 19.0 comes from the settings read at the start.
  EXPECT_EQ(19.0, Find<QDoubleSpinBox>("pitch")->value());
  TypePitch("20.5");
  // Reading the settings again shows that the typed pitch was written back, not only held by the
  // widget.
  EXPECT_EQ(20.5, ReadTilloraSettings().dKeyPitchMm);
  Click("savePdf");
  ASSERT_TRUE(folder.Root().Exists("legends.pdf"));
  const std::string text = PdfText(folder.Path("legends.pdf"));
  // Position 0: the PDF text must begin with the heading, including the typed pitch.
  EXPECT_EQ(0u, text.find("Key legends - ARVO - ./Data - key pitch 20.5 mm")) << text;
  EXPECT_NE(std::string::npos, Find<QLabel>("status")->text().indexOf(QStringLiteral("legends.pdf")));
  // 15 keys of 20.5 mm and the margins are wider than A4.
  const std::string info = RunIn(".", "pdfinfo", {folder.Path("legends.pdf")}, CurrentEnvironment()).strOut;
  // pdfinfo's page-size line must name A3.
  EXPECT_NE(std::string::npos, info.find("(A3)")) << info;
}

TEST_F(KeyvaneWindowTest, PngAtItsTrueSize) {
  Click("savePng");
  QImage picture(QString::fromStdString(folder.Path("legends.png")));
  ASSERT_FALSE(picture.isNull());
  // At 300 dots per inch there are about 11.81 dots per mm, so 295 mm is about 3484 dots.
  const double dotsPerMm = 300 / 25.4;
  EXPECT_NEAR(295 * dotsPerMm, picture.width(), 1.5);  // 15 keys of 19 mm and two margins of 5
  // 300 / 0.0254 is about 11811 dots per metre, the resolution stored in the PNG.
  EXPECT_NEAR(300 / 0.0254, picture.dotsPerMeterX(), 1);
  // A cut mark beside the grid: dark pixels left of its top edge.
  const CLegendSheet sheet = window->Sheet();
  const SheetRect grid = sheet.Grid();
  // The grid's position is in millimetres. y is its top edge, and x is 3 mm to its left, where the
  // cut mark must be dark; 3 mm lower, the same column must be pure white.
  const int y = static_cast<int>(std::lround(grid.dY * dotsPerMm));
  const int x = static_cast<int>(std::lround((grid.dX - 3) * dotsPerMm));
  EXPECT_LT(qGray(picture.pixel(x, y)), 128);
  EXPECT_EQ(255, qGray(picture.pixel(x, y + static_cast<int>(3 * dotsPerMm))));
}

TEST_F(KeyvaneWindowTest, CancelledChoiceSavesNothing) {
  // An empty name from the chooser stands for a cancelled dialog, and neither button may write a
  // file.
  window->SetFileChooser([](const QString&, const QString&, const QString&) { return QString(); });
  Click("savePdf");
  Click("savePng");
  EXPECT_FALSE(folder.Root().Exists("legends.pdf"));
  EXPECT_FALSE(folder.Root().Exists("legends.png"));
}

TEST_F(KeyvaneWindowTest, CloseClosesTheWindow) {
  Click("close");
  // Closing only hides the window; the fixture still owns it.
  EXPECT_FALSE(window->isVisible());
}

}  // namespace
