// The logo screens' logic without screens: names and arguments of a
// conversion, a conversion run against the real converter and against small
// stand-in converters, the viewer's list, set-as-logo, and the pictures.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "main_tool/logo/LogoBitmap.h"
#include "main_tool/logo/LogoConversion.h"
#include "main_tool/logo/LogoFiles.h"
#include "main_tool/logo/LogoResult.h"
#include "main_tool/logo/PictraCommand.h"
#include "main_tool/logo/tests/LogoTestSupport.h"
#include "model_library/reports/GraphicLogos.h"
#include "platform/NamedEvent.h"
#include "platform/Process.h"

namespace {

struct OutputNameCase {
  const wchar_t* picture;
  const wchar_t* code;
  const wchar_t* expected;
};

TEST(LogoOutputName, FollowsThePictureName) {
  // Each case goes through the same steps: upper-case, cut at the last dot, then append "_", the
  // code and ".ECR". "noext" has nothing to cut, and "café" checks that upper-casing covers
  // non-ASCII letters.
  const OutputNameCase cases[] = {
      {L"logo.bmp", L"E7H", L"LOGO_E7H.ECR"},
      {L"sample.bmp", L"E7F", L"SAMPLE_E7F.ECR"},
      {L"Blunk.bmp", L"E7H", L"BLUNK_E7H.ECR"},
      {L"shop.png", L"E7H", L"SHOP_E7H.ECR"},     // never the picture's own name
      {L"Photo.JPG", L"E7F", L"PHOTO_E7F.ECR"},
      {L"my.shop.bmp", L"E7H", L"MY.SHOP_E7H.ECR"},
      {L"noext", L"E7H", L"NOEXT_E7H.ECR"},
      {L"café.bmp", L"E7H", L"CAFÉ_E7H.ECR"},
  };
  for (const OutputNameCase& c : cases) EXPECT_EQ(LogoOutputName(c.picture, c.code), c.expected) << c.picture;
}

TEST(PictraArguments, FolderWithOneSlashThenInputOutputAndTheFiveParameters) {
  // The parameters follow the three names as decimal strings, in their order.
  const int params[kPictraParamCount] = {0, 0, 1, 0, 0};
  const std::vector<std::string> expected = {"/x/My Bmp/", "temp.bmp", "LOGO_E7H.ECR", "0", "0", "1", "0", "0"};
  EXPECT_EQ(PictraArguments(L"/x/My Bmp", L"LOGO_E7H.ECR", params), expected);
  EXPECT_EQ(PictraArguments(L"/x/My Bmp/", L"LOGO_E7H.ECR", params), expected);
  // An empty folder falls back to the current folder, ending in one slash.
  EXPECT_EQ(PictraArguments(L"", L"LOGO_E7H.ECR", params)[0], "./");
}

struct ResultCase {
  const char* output;
  int status;
  uint32_t expected;
};

TEST(PictraResultFromRun, LastResultLineElseTheExitStatus) {
  // A result line wins over the exit status, and "\r\n" endings are stripped. A malformed line
  // such as "0xzz", or nine digits, lets the status decide. Status 143 still maps to a code, whose
  // low byte 0x8F equals 143.
  const ResultCase cases[] = {
      {"result 0x01000000\n", 0, 0x01000000},
      {"reading\nresult 0x01000002\r\n", 0, 0x01000002},
      {"result 0x03010000\nresult 0x02010000\n", 0, 0x02010000},
      {"result 0x01000000\ntrailing words\n", 0, 0x01000000},
      {"", 1, 0x02010000},
      {"", 4, 0x03030000},
      {"result 0xzz\n", 0, 0x01000000},
      {"result 0x123456789\n", 2, 0x03010000},
      {"", 143, 0x03FF008F},
  };
  for (const ResultCase& c : cases) EXPECT_EQ(PictraResultFromRun(c.output, c.status), c.expected) << c.output;
}

TEST(ConversionSuccess, TheConvertersWholeSuccessRange) {
  // Success is the span from 0x01000000 to 0x01006464 inclusive. One code above it, one below it
  // and a failure code are all rejected.
  EXPECT_TRUE(IsConversionSuccess(0x01000000));
  EXPECT_TRUE(IsConversionSuccess(0x01006464));
  EXPECT_FALSE(IsConversionSuccess(0x01006465));
  EXPECT_FALSE(IsConversionSuccess(0x00FFFFFF));
  EXPECT_FALSE(IsConversionSuccess(0x02010000));
}

class LogoConversionTest : public ::testing::Test {
 protected:
  LogoRuntimeFolder runtime;
  TempFolder pictures;

  // Every request converts logo.bmp for code E7H with parameters 0 0 1 0 0, so the expected output
  // is LOGO_E7H.ECR in the temporary picture folder.
  LogoConversionRequest Request(const std::wstring& converter, const std::wstring& picture = L"logo.bmp") const {
    LogoConversionRequest request;
    request.strConverter = converter;
    request.strPictureFolder = pictures.WPath();
    request.strPictureName = picture;
    request.strLogoCode = L"E7H";
    const int params[] = {0, 0, 1, 0, 0};
    std::copy(std::begin(params), std::end(params), request.anParams);
    return request;
  }
};

TEST_F(LogoConversionTest, RealConverterWritesTheLogoFileAndFreesTheLock) {
  // The converter reads temp.bmp from the picture folder, so the picture is saved under that name
  // at the header size.
  ASSERT_TRUE(WhitePicture(288, 216).save(QString::fromStdString(pictures.File("temp.bmp")), "BMP"));
  CLogoConversion conversion;
  ASSERT_TRUE(conversion.Start(Request(PictraPath())));
  // The lock exists while the run goes on and must be gone once Finish has returned.
  EXPECT_TRUE(platform::CNamedEvent::Exists(CLogoConversion::kLockName));
  EXPECT_EQ(conversion.Finish(), 0x01000000u);
  EXPECT_EQ(conversion.OutputName(), L"LOGO_E7H.ECR");
  // 7776 bytes comes from 288 x 216 dots at one bit each, which is 62208 bits, divided by 8.
  EXPECT_EQ(pictures.Read("LOGO_E7H.ECR").size(), 7776u);
  EXPECT_FALSE(platform::CNamedEvent::Exists(CLogoConversion::kLockName));
}

TEST_F(LogoConversionTest, SecondConversionWhileAnotherProcessConvertsIsBusy) {
  // LockHolder takes the conversion lock from outside. Start therefore fails with 0xF0010000 and
  // no output file appears.
  LockHolder holder(runtime);
  CLogoConversion conversion;
  EXPECT_FALSE(conversion.Start(Request(PictraPath())));
  EXPECT_EQ(conversion.Result(), 0xF0010000u);
  EXPECT_FALSE(pictures.Exists("LOGO_E7H.ECR"));
}

TEST_F(LogoConversionTest, ReservedConversionKeepsOthersOutAndStartsOnItsOwnLock) {
  ASSERT_TRUE(WhitePicture(288, 216).save(QString::fromStdString(pictures.File("temp.bmp")), "BMP"));
  CLogoConversion reserved, other;
  // Reserve takes the lock ahead of Start, so a second object's Reserve fails with the busy code.
  // Start on the reserving object runs on its own lock, and Finish frees it for the others.
  ASSERT_TRUE(reserved.Reserve());
  EXPECT_FALSE(other.Reserve());
  EXPECT_EQ(other.Result(), 0xF0010000u);
  ASSERT_TRUE(reserved.Start(Request(PictraPath())));
  EXPECT_EQ(reserved.Finish(), 0x01000000u);
  EXPECT_TRUE(other.Reserve()) << "free again once the run ended";
}

TEST_F(LogoConversionTest, MissingConverterFailsToStartAndFreesTheLock) {
  CLogoConversion conversion;
  // A converter path that does not exist yields 0xF0030000, and the lock must still be released.
  EXPECT_FALSE(conversion.Start(Request(pictures.WPath() + L"/no-such-converter")));
  EXPECT_EQ(conversion.Result(), 0xF0030000u);
  EXPECT_FALSE(platform::CNamedEvent::Exists(CLogoConversion::kLockName));
}

TEST_F(LogoConversionTest, CancelAsksTheConverterAndWaitsForItsEnd) {
  const FakeConverter converter(pictures.Path(), FakeConverter::Behaviour::WaitForCancel);
  CLogoConversion conversion;
  ASSERT_TRUE(conversion.Start(Request(converter.Path())));
  ASSERT_TRUE(converter.WaitUntilStarted());
  // The cancel is sent only after the FakeConverter has reported that it started. The expected
  // 0x02010000 equals the code that exit status 1 gives when there is no result line.
  conversion.Cancel();
  EXPECT_EQ(conversion.Finish(), 0x02010000u);
  EXPECT_TRUE(converter.EndedByItself());  // the close request, not a kill
  EXPECT_FALSE(platform::CNamedEvent::Exists(CLogoConversion::kLockName));
}

TEST_F(LogoConversionTest, WithoutAResultLineTheExitStatusCounts) {
  const FakeConverter converter(pictures.Path(), FakeConverter::Behaviour::ExitUnreadable);
  CLogoConversion conversion;
  ASSERT_TRUE(conversion.Start(Request(converter.Path())));
  while (!conversion.TryFinish()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // This is the same code that the result table gives for exit status 4 with no result line.
  EXPECT_EQ(conversion.Result(), 0x03030000u);
}

TEST(LogoFileEntries, RegisterFileFirstThenTheConvertedFilesOfThisLogo) {
  TempFolder pictures;
  // Only names ending in _E7H.ECR in any case are listed. C_E7F.ECR has another code,
  // D_E7H.ECR.bak another ending, and E7H.ECR lacks the underscore.
  for (const char* name : {"A_E7H.ECR", "b_e7h.ecr", "C_E7F.ECR", "temp.bmp", "D_E7H.ECR.bak", "E7H.ECR"})
    pictures.Write(name, "x");
  // The register's file comes first even though the picture folder does not hold it.
  const std::vector<std::wstring> entries = LogoFileEntries(L"GRP_HEAD.ECR", pictures.WPath(), L"E7H");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0], L"GRP_HEAD.ECR");
  EXPECT_EQ(std::set<std::wstring>(entries.begin() + 1, entries.end()),
            (std::set<std::wstring>{L"A_E7H.ECR", L"b_e7h.ecr"}));
  // A missing picture folder leaves only the register's file, with no error.
  EXPECT_EQ(LogoFileEntries(L"GRP_FOOT.ECR", pictures.WPath() + L"/missing", L"E7F"),
            std::vector<std::wstring>{L"GRP_FOOT.ECR"});
}

TEST(InitialLogoEntry, FirstEntryThatBeginsWithTheNameIgnoringCase) {
  const std::vector<std::wstring> entries = {L"GRP_HEAD.ECR", L"A_E7H.ECR", L"LOGO_E7H.ECR", L"LOGO_E7H.ECR2"};
  // Matching is by prefix, ignoring case, and the first match wins. "logo_e7h.ecr" therefore picks
  // index 2, not LOGO_E7H.ECR2 at index 3.
  EXPECT_EQ(InitialLogoEntry(entries, L"logo_e7h.ecr"), 2u);
  EXPECT_EQ(InitialLogoEntry(entries, L"A_"), 1u);
  EXPECT_EQ(InitialLogoEntry(entries, L"NONE_E7H.ECR"), 0u);
  EXPECT_EQ(InitialLogoEntry(entries, L""), 0u);
}

TEST(PictureNames, BitmapsPngAndJpegInAnyCase) {
  TempFolder pictures;
  // bmp, png and jpg in any case count as pictures. gif, ecr and a name that only contains .bmp do
  // not.
  for (const char* name : {"a.bmp", "B.PNG", "c.jpg", "d.JPG", "e.gif", "f.ecr", "g.bmp.txt"}) pictures.Write(name, "x");
  const std::vector<std::wstring> names = PictureNames(pictures.WPath());
  EXPECT_EQ(std::set<std::wstring>(names.begin(), names.end()),
            (std::set<std::wstring>{L"a.bmp", L"B.PNG", L"c.jpg", L"d.JPG"}));
}

TEST(SetAsLogo, CopiesOverTheRegisterFileOnlyWhenComplete) {
  TempFolder pictures, data;
  // Different fill bytes tell the copied file apart from the old one.
  pictures.Write("NEW_E7H.ECR", std::string(7776, '\x5a'));
  data.Write("GRP_HEAD.ECR", std::string(7776, '\x01'));
  // The source is named in lower case and is still found.
  EXPECT_TRUE(SetAsLogo(pictures.WPath(), L"new_e7h.ecr", data.WPath(), L"GRP_HEAD.ECR"));
  EXPECT_EQ(data.Read("GRP_HEAD.ECR"), std::string(7776, '\x5a'));

  // A missing source or a missing data folder fails and leaves the first copy in place. The final
  // count shows that no second file is left in the data folder.
  EXPECT_FALSE(SetAsLogo(pictures.WPath(), L"MISSING_E7H.ECR", data.WPath(), L"GRP_HEAD.ECR"));
  EXPECT_FALSE(SetAsLogo(pictures.WPath(), L"NEW_E7H.ECR", data.WPath() + L"/missing", L"GRP_HEAD.ECR"));
  EXPECT_EQ(data.Read("GRP_HEAD.ECR"), std::string(7776, '\x5a'));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data.Path()), {}), 1);
}

TEST(OneBitComposition, WhiteStaysWhiteEveryOtherColourPrints) {
  QImage composition(4, 1, QImage::Format_RGB32);
  const QRgb colours[] = {qRgb(255, 255, 255), qRgb(254, 255, 255), qRgb(255, 0, 0), qRgb(0, 0, 0)};
  for (int x = 0; x < 4; ++x) composition.setPixel(x, 0, colours[x]);
  // Only pure white stays white. The colour (254, 255, 255) already prints black, so there is no
  // threshold.
  const QImage dots = OneBitComposition(composition);
  EXPECT_EQ(dots.format(), QImage::Format_Mono);
  EXPECT_EQ(dots.pixelColor(0, 0), QColor(Qt::white));
  for (int x = 1; x < 4; ++x) EXPECT_EQ(dots.pixelColor(x, 0), QColor(Qt::black)) << x;
}

TEST(LogoPicture, TheLoadedDotsBlackOnWhiteAndNothingWhenNotLoaded) {
  TempFolder data;
  std::string file(7776, '\0');
  file[35] = '\x01';  // arrangement 0: the last byte of the first row holds its leftmost dot
  data.Write("GRP_HEAD.ECR", file);
  CGrpHead header;
  // Before LoadFile the header has no dots, and LogoPicture is null.
  EXPECT_TRUE(LogoPicture(header).isNull());
  ASSERT_EQ(header.LoadFile(data.WPath().c_str(), L"GRP_HEAD.ECR"), 1);
  const QImage picture = LogoPicture(header);
  ASSERT_EQ(picture.size(), QSize(288, 216));
  EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::black));
  EXPECT_EQ(picture.pixelColor(1, 0), QColor(Qt::white));
  EXPECT_EQ(picture.pixelColor(287, 215), QColor(Qt::white));
}

TEST(FindLogos, TheGraphicObjectsInIndexOrder) {
  CGrpHead header;
  CGrpFoot footer;
  // FindLogos skips the null slot and keeps the objects in index order, so the footer comes before
  // the header.
  std::vector<CEcrData*> objects = {nullptr, &footer, &header};
  const std::vector<CEcrGraphic*> logos =
      FindLogos(static_cast<int>(objects.size()), [&](int index) { return objects[index]; });
  EXPECT_EQ(logos, (std::vector<CEcrGraphic*>{&footer, &header}));
  EXPECT_EQ(LogoSize(header), QSize(288, 216));
  // The footer is half the header's height.
  EXPECT_EQ(LogoSize(footer), QSize(288, 108));
}

}  // namespace
