// The legend sheet on a printer that writes PDF: the paper the printer is
// given decides whether the legends fit at their true size.
#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPrinter>

#include "KeyboardFixture.h"
#include "KeyvaneRun.h"
#include "TestApplication.h"
#include "keyboard_layout/KeyboardSession.h"
#include "keyboard_layout/keyvane/LegendPrinter.h"

namespace {

// One paper to print on: the test's name, the size, the orientation, the key pitch and the
// page-size text pdfinfo must report.
struct PaperCase {
  const char* pszName;
  QPageSize::PageSizeId paper;
  QPageLayout::Orientation orientation;
  double dPitch;
  const char* pszPdfPage;  // pdfinfo's page size; null when the sheet is refused
};

class LegendPrinterTest : public ::testing::TestWithParam<PaperCase> {
 protected:
  void SetUp() override {
    EnsureApplication();
    folder.WriteServiceMode(ServiceModeImage(SampleKeyboard()));
    std::string error;
    ASSERT_TRUE(session.Open(ReadTilloraSettings(), L"./Cap", L"ENG", error)) << error;
  }

  RegisterFolder folder;
  CKeyboardSession session;
};

TEST_P(LegendPrinterTest, PrintsWhenTheLegendsFitThePaper) {
  const PaperCase& c = GetParam();
  const CLegendSheet sheet(session.Layout(), c.dPitch, L"ARVO");
  // A high-resolution printer set to PdfFormat writes the named file instead of printing.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(folder.Path("printed.pdf")));
  printer.setPageSize(QPageSize(c.paper));
  printer.setPageOrientation(c.orientation);
  QString error;
  const bool printed = PrintLegends(sheet, printer, error);
  // Refused case: 285 mm is 15 keys of 19 mm, wider than A4 portrait's 210 mm, while A4
  // landscape's 297 mm holds it. The error must give the needed size, and no file may appear.
  if (!c.pszPdfPage) {
    EXPECT_FALSE(printed);
    EXPECT_TRUE(error.contains(QStringLiteral("the legends need 285 x 152 mm"))) << error.toStdString();
    EXPECT_FALSE(folder.Root().Exists("printed.pdf"));
    return;
  }
  ASSERT_TRUE(printed) << error.toStdString();
  const std::string info = RunIn(".", "pdfinfo", {folder.Path("printed.pdf")}, CurrentEnvironment()).strOut;
  EXPECT_NE(std::string::npos, info.find(c.pszPdfPage)) << info;
  // The first two names of the top row must appear next to each other in the printed text.
  EXPECT_NE(std::string::npos, Words(PdfText(folder.Path("printed.pdf"))).find("RF CLERK"));
}

INSTANTIATE_TEST_SUITE_P(
    Papers, LegendPrinterTest,
    ::testing::Values(PaperCase{"A4Landscape", QPageSize::A4, QPageLayout::Landscape, 19.0, "842 x 595 pts (A4)"},
                      PaperCase{"A4Portrait", QPageSize::A4, QPageLayout::Portrait, 19.0, nullptr},
                      PaperCase{"A3Portrait", QPageSize::A3, QPageLayout::Portrait, 19.0, "842 x 1191 pts (A3)"}),
    [](const ::testing::TestParamInfo<PaperCase>& param) { return param.param.pszName; });

}  // namespace
