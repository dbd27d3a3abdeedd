// Pictra run as a user would: pictures made here, logo files checked bit by
// bit and read back through the model library's own logo loading.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <thread>

#include "PictraHarness.h"
#include "common/ModelLibrary.h"
#include "logo_converter/PictraResult.h"
#include "model_library/contract/EcrGraphic.h"
#include "platform/FileSystem.h"

namespace {

// Every logo row is 288 dots, that is 36 bytes, so a 216-row logo is 7776 bytes and a 108-row one
// 3888.
constexpr int kLogoWidth = 288;
// The corner test loads its output back as the header (216 rows) or the footer (108 rows) at these
// library indices.
constexpr int kHeaderIndex = 5, kFooterIndex = 6;

// Pictra's final stdout line, formatted the same way for comparison; for example, a result of 5
// reads "result 0x00000005".
std::string ResultLine(uint32_t result) {
  char line[32];
  std::snprintf(line, sizeof line, "result 0x%08x", result);
  return line;
}

// Where Pictra must put the dot (x, y) of a row of `rowBytes` bytes: the byte
// and the bit mask inside it, for each arrangement.
struct FilePlace {
  size_t nByte;
  uint8_t nMask;
};

// Arrangements 0 and 2 count bytes from the right end of the row, while 1 and the default count
// from the left. Arrangements 1 and 2 put the leftmost dot of a byte in its top bit, while 0 and
// the default put it in bit 0. For example, x = 10 with 36-byte rows gives fromLeft 1, fromRight
// 34, msbLeft 0x20 and bit0Left 0x04, so arrangement 0 expects byte 34 of the row with mask 0x04.
FilePlace PlaceOf(int arrangement, int x, int y, size_t rowBytes) {
  const size_t fromLeft = static_cast<size_t>(x) / 8, fromRight = rowBytes - 1 - fromLeft;
  const auto msbLeft = static_cast<uint8_t>(0x80 >> (x % 8)), bit0Left = static_cast<uint8_t>(1 << (x % 8));
  const size_t row = static_cast<size_t>(y) * rowBytes;
  switch (arrangement) {
    case 0: return {row + fromRight, bit0Left};
    case 1: return {row + fromLeft, msbLeft};
    case 2: return {row + fromRight, msbLeft};
    default: return {row + fromLeft, bit0Left};
  }
}

// Counting every set bit proves the file holds no dots beyond the ones checked by position.
int SetBits(const std::string& bytes) {
  int count = 0;
  for (unsigned char byte : bytes) count += __builtin_popcount(byte);
  return count;
}

// A dot of a file in arrangement 1 (the bitmap's own order).
bool FileDot(const std::string& file, int width, int x, int y) {
  // Rows here are width / 8 bytes, so width must be a multiple of 8, and a set bit is a printed
  // dot. For example, width 16 with (9, 1) reads byte 3 with mask 0x40.
  return static_cast<unsigned char>(file[static_cast<size_t>(y) * (width / 8) + x / 8]) & (0x80 >> (x % 8));
}

// A dot of the library's rows: a 0 bit is a printed dot.
bool LibraryDot(const CEcrGraphic& logo, int x, int y) {
  // The library always keeps 36-byte rows whatever the logo height, and its polarity is the
  // reverse of the file's.
  return !(logo.m_abPixels[static_cast<size_t>(y) * (kLogoWidth / 8) + x / 8] & (0x80 >> (x % 8)));
}

// The model library is loaded once for the whole suite and shared by every test, while each test
// gets a fresh sandbox of its own.
class PictraTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    library = new CModelLibrary;
    std::string error;
    // Every export is required, and the loader's reason is streamed on failure.
    ASSERT_TRUE(library->Load(L"" ECR_BIN_DIR "/Arvodll.so", kAllExportsRequired, &error)) << error;
  }
  static void TearDownTestSuite() {
    delete library;
    library = nullptr;
  }

  // Null when the index holds no data or holds data that is not a graphic, so callers assert
  // before use.
  static CEcrGraphic* Logo(int index) {
    CEcrData* data = library->GetEcrDataFromIndex(index);
    return data && data->m_nKind == KIND_GRAPHIC ? static_cast<CEcrGraphic*>(data) : nullptr;
  }

  // A failure must match the exit status and the result line, and must also write something to
  // stderr.
  void ExpectFailure(const PictraOutcome& outcome, uint32_t result, int status, const char* what) {
    EXPECT_EQ(status, outcome.nStatus) << what << "\n" << outcome.strErr;
    EXPECT_EQ(ResultLine(result), outcome.LastLine()) << what;
    EXPECT_FALSE(outcome.strErr.empty()) << what << ": a failure says why";
  }

  static CModelLibrary* library;
  CPictraSandbox sandbox;
};
CModelLibrary* PictraTest::library;

// Four black corner dots must come out as exactly four bits at the places PlaceOf gives. The
// library, told the same arrangement, must read them back as exactly four printed dots at the same
// corners.
TEST_F(PictraTest, CornerDotsLandWhereEachArrangementPutsThem) {
  const struct {
    int arrangement;
    int height;
    int logoIndex;
    QImage::Format format;
    const char* picture;
  } cases[] = {
      {0, 216, kHeaderIndex, QImage::Format_Mono, "corners.bmp"},  // one bit a dot, as the composer saves it
      {1, 216, kHeaderIndex, QImage::Format_RGB32, "corners.png"},
      {2, 108, kFooterIndex, QImage::Format_RGB32, "corners.bmp"},
      {3, 108, kFooterIndex, QImage::Format_ARGB32, "corners.png"},
      {7, 216, kHeaderIndex, QImage::Format_RGB32, "corners.png"},  // any other value is the fourth arrangement
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arrangement);
    const int corners[4][2] = {{0, 0}, {kLogoWidth - 1, 0}, {0, c.height - 1}, {kLogoWidth - 1, c.height - 1}};
    QImage picture = WhitePicture(kLogoWidth, c.height);
    for (const auto& corner : corners) picture.setPixel(corner[0], corner[1], qRgb(0, 0, 0));
    // ThresholdDither keeps the Format_Mono conversion from dithering, so the picture still has
    // only the four black dots.
    ASSERT_TRUE(sandbox.Save(picture.convertToFormat(c.format, Qt::ThresholdDither), c.picture));

    PictraOutcome outcome = sandbox.Run(sandbox.Arguments(c.picture, "LOGO_E7H.ECR", c.arrangement, 0));
    ASSERT_EQ(0, outcome.nStatus) << outcome.strErr;
    EXPECT_EQ(ResultLine(PICTRA_DONE), outcome.LastLine());
    const std::string file = sandbox.Read("LOGO_E7H.ECR");
    // 36 bytes per row times the height, for example 36 × 216 = 7776.
    ASSERT_EQ(static_cast<size_t>(kLogoWidth / 8 * c.height), file.size());
    EXPECT_EQ(4, SetBits(file));
    for (const auto& corner : corners) {
      FilePlace place = PlaceOf(c.arrangement, corner[0], corner[1], kLogoWidth / 8);
      EXPECT_TRUE(static_cast<unsigned char>(file[place.nByte]) & place.nMask) << corner[0] << "," << corner[1];
    }

    CEcrGraphic* logo = Logo(c.logoIndex);
    ASSERT_NE(nullptr, logo);
    // The library takes the arrangement from parameter 0, so it has to be set before LoadFile for
    // the bits to be unpacked in the same order Pictra wrote them.
    logo->m_anPictraParam[0] = c.arrangement;
    ASSERT_EQ(1, logo->LoadFile(platform::FromNativePath(sandbox.Folder()).c_str(), L"LOGO_E7H.ECR"));
    int printed = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < kLogoWidth; ++x) printed += LibraryDot(*logo, x, y);
    EXPECT_EQ(4, printed);
    for (const auto& corner : corners) EXPECT_TRUE(LibraryDot(*logo, corner[0], corner[1]));
  }
}

// The width is rounded up to whole bytes. For 20 × 3 a row is 3 bytes, giving 9 in all and a
// paddedWidth of 9 / 3 × 8 = 24, so columns 20 to 23 must stay white while columns 0 to 19 are
// black.
TEST_F(PictraTest, TheLogoHasThePicturesSizeInWholeBytes) {
  const struct {
    int width, height;
    size_t bytes;
  } cases[] = {{288, 216, 7776}, {288, 108, 3888}, {20, 3, 9}, {8, 1, 1}};
  for (const auto& c : cases) {
    QImage picture(c.width, c.height, QImage::Format_RGB32);
    picture.fill(Qt::black);
    ASSERT_TRUE(sandbox.Save(picture, "black.png"));
    PictraOutcome outcome = sandbox.Run(sandbox.Arguments("black.png", "OUT.ECR", 1, 0));
    ASSERT_EQ(0, outcome.nStatus) << outcome.strErr;
    const std::string file = sandbox.Read("OUT.ECR");
    ASSERT_EQ(c.bytes, file.size()) << c.width << " x " << c.height;
    const int paddedWidth = static_cast<int>(c.bytes) / c.height * 8;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < paddedWidth; ++x)
        EXPECT_EQ(x < c.width, FileDot(file, paddedWidth, x, y)) << "the padding on the right stays white: " << x;
  }
}

// The folder arrives wrapped in quotes, and the input is named in a different case from the saved
// logo.bmp; both must still resolve. The 16 × 2 white picture gives 2 rows of 2 zero bytes.
TEST_F(PictraTest, QuotedFolderAndNamesInAnyCase) {
  ASSERT_TRUE(sandbox.Save(WhitePicture(16, 2), "logo.bmp"));
  std::vector<std::string> args = sandbox.Arguments("LOGO.BMP", "LOGO_E7F.ECR", 0, 0);
  args[0] = "\"" + args[0] + "\"";
  PictraOutcome outcome = sandbox.Run(args);
  EXPECT_EQ(0, outcome.nStatus) << outcome.strErr;
  EXPECT_EQ(std::string(4, '\0'), sandbox.Read("LOGO_E7F.ECR"));
}

TEST_F(PictraTest, DiffusionMixesDotsOnAGreyRampWhereTheThresholdDoesNot) {
  QImage ramp(kLogoWidth, 216, QImage::Format_RGB32);
  for (int x = 0; x < kLogoWidth; ++x) {
    const int grey = x * 255 / (kLogoWidth - 1);
    for (int y = 0; y < ramp.height(); ++y) ramp.setPixel(x, y, qRgb(grey, grey, grey));
  }
  ASSERT_TRUE(sandbox.Save(ramp, "ramp.png"));
  // 128 × 287 / 255 = 144, so firstWhite is 145. Column 144 has grey 127, the last one the
  // threshold prints, and column 145 has grey 128.
  const int firstWhite = 128 * (kLogoWidth - 1) / 255 + 1;  // the first column of grey 128 or lighter

  ASSERT_EQ(0, sandbox.Run(sandbox.Arguments("ramp.png", "THRESHOLD.ECR", 1, 0)).nStatus);
  const std::string threshold = sandbox.Read("THRESHOLD.ECR");
  for (int y = 0; y < ramp.height(); ++y)
    for (int x = 0; x < kLogoWidth; ++x) ASSERT_EQ(x < firstWhite, FileDot(threshold, kLogoWidth, x, y)) << x;

  // Method 1 is the diffusion; method 0 above is the plain threshold.
  ASSERT_EQ(0, sandbox.Run(sandbox.Arguments("ramp.png", "DIFFUSION.ECR", 1, 1)).nStatus);
  const std::string diffusion = sandbox.Read("DIFFUSION.ECR");
  // Each band of 36 columns prints about as many dots as it is dark.
  for (int band = 0; band < kLogoWidth / 36; ++band) {
    int printed = 0;
    for (int y = 0; y < ramp.height(); ++y)
      for (int x = band * 36; x < band * 36 + 36; ++x) printed += FileDot(diffusion, kLogoWidth, x, y);
    // Darkness is taken at the band's centre column. Band 0 is centred on 17.5, giving 1 − 17.5 /
    // 287 ≈ 0.94, and the printed fraction must fall within 0.05 of it.
    const double darkness = 1.0 - (band * 36 + 17.5) / (kLogoWidth - 1);
    EXPECT_NEAR(darkness, printed / (36.0 * ramp.height()), 0.05) << "band " << band;
  }
}

// A 4:3 photo fills 288 × 216 whole. For 288 × 108 the height limits the scale to 108 / 3000, so
// the width is 144 dots centred at (288 − 144) / 2 = 72, printing columns 72 to 215.
TEST_F(PictraTest, SizeFitsALargePhotoCentredOnWhite) {
  QImage photo(4000, 3000, QImage::Format_RGB32);
  photo.fill(Qt::black);
  ASSERT_TRUE(sandbox.Save(photo, "photo.jpg", "JPG"));
  const struct {
    const char* size;
    int height, firstColumn, lastColumn;
  } cases[] = {{"288x216", 216, 0, 287}, {"288x108", 108, 72, 215}};
  for (const auto& c : cases) {
    std::vector<std::string> args = sandbox.Arguments("photo.jpg", "PHOTO.ECR", 1, 1);
    // "--size" comes before the positional arguments here as two words; the next test passes it
    // after them as "--size=…".
    args.insert(args.begin(), {"--size", c.size});
    PictraOutcome outcome = sandbox.Run(args);
    ASSERT_EQ(0, outcome.nStatus) << outcome.strErr;
    const std::string file = sandbox.Read("PHOTO.ECR");
    ASSERT_EQ(static_cast<size_t>(36 * c.height), file.size()) << c.size;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < kLogoWidth; ++x)
        ASSERT_EQ(x >= c.firstColumn && x <= c.lastColumn, FileDot(file, kLogoWidth, x, y)) << c.size << " " << x;
  }
}

// The 400-dot black square is centred at (2000, 1500) of a 4000 × 3000 picture. The scale 288 /
// 4000 = 0.072 shrinks it to about 28.8 dots a side, with its centre near column 143.5 and row
// 107.5.
TEST_F(PictraTest, SizeCentresAPictureOfOtherProportions) {
  QImage picture = WhitePicture(4000, 3000);
  for (int y = 1300; y < 1700; ++y)
    for (int x = 1800; x < 2200; ++x) picture.setPixel(x, y, qRgb(0, 0, 0));
  ASSERT_TRUE(sandbox.Save(picture, "square.png"));
  std::vector<std::string> args = sandbox.Arguments("square.png", "SQUARE.ECR", 1, 0);
  args.push_back("--size=288x216");
  ASSERT_EQ(0, sandbox.Run(args).nStatus);
  const std::string file = sandbox.Read("SQUARE.ECR");
  ASSERT_EQ(7776u, file.size());
  double sumX = 0, sumY = 0;
  int printed = 0;
  for (int y = 0; y < 216; ++y)
    for (int x = 0; x < kLogoWidth; ++x)
      if (FileDot(file, kLogoWidth, x, y)) sumX += x, sumY += y, ++printed;
  ASSERT_NEAR(29 * 29, printed, 60) << "the 400-dot square shrinks to about 29 dots a side";
  EXPECT_NEAR(143.5, sumX / printed, 1.0);
  EXPECT_NEAR(107.5, sumY / printed, 1.0);
}

// A directory named TAKEN.ECR blocks the output. After each case the folder must hold only the
// three prepared entries: neither OUT.ECR nor any temporary file. Seven or nine positional
// arguments are rejected, as eight are expected.
TEST_F(PictraTest, FailuresGiveTheirCodesAndLeaveNoFile) {
  ASSERT_TRUE(sandbox.Save(WhitePicture(16, 2), "good.png"));
  sandbox.Write("broken.png", "this is no picture");
  std::filesystem::create_directory(sandbox.File("TAKEN.ECR"));
  const std::string missingFolder = sandbox.Folder() + "missing/";
  const struct {
    const char* what;
    std::vector<std::string> args;
    uint32_t result;
    int status;
  } cases[] = {
      {"an unreadable picture", sandbox.Arguments("broken.png", "OUT.ECR", 0, 0), PICTRA_PICTURE_UNREADABLE, 4},
      {"a missing picture", sandbox.Arguments("none.png", "OUT.ECR", 0, 0), PICTRA_PICTURE_UNREADABLE, 4},
      {"a missing folder", {missingFolder, "good.png", "OUT.ECR", "0", "0", "1", "0", "0"}, PICTRA_NO_FOLDER, 3},
      {"an output that cannot be written", sandbox.Arguments("good.png", "TAKEN.ECR", 0, 0),
       PICTRA_OUTPUT_UNWRITABLE, 5},
      {"too few arguments", {sandbox.Folder(), "good.png", "OUT.ECR", "0", "0", "1", "0"}, PICTRA_BAD_ARGUMENTS, 2},
      {"too many arguments", {sandbox.Folder(), "good.png", "OUT.ECR", "0", "0", "1", "0", "0", "9"},
       PICTRA_BAD_ARGUMENTS, 2},
      {"an unknown dot method", sandbox.Arguments("good.png", "OUT.ECR", 0, 2), PICTRA_BAD_ARGUMENTS, 2},
      {"a parameter that is no number", {sandbox.Folder(), "good.png", "OUT.ECR", "0", "0", "x", "0", "0"},
       PICTRA_BAD_ARGUMENTS, 2},
      {"a width not a multiple of 8", {"--size", "290x216", sandbox.Folder(), "good.png", "OUT.ECR", "0", "0", "1",
                                       "0", "0"}, PICTRA_BAD_ARGUMENTS, 2},
      {"--size without a value", {sandbox.Folder(), "good.png", "OUT.ECR", "0", "0", "1", "0", "0", "--size"},
       PICTRA_BAD_ARGUMENTS, 2},
      {"an unknown option", {"--colour", sandbox.Folder(), "good.png", "OUT.ECR", "0", "0", "1", "0", "0"},
       PICTRA_BAD_ARGUMENTS, 2},
  };
  for (const auto& c : cases) {
    ExpectFailure(sandbox.Run(c.args), c.result, c.status, c.what);
    std::vector<std::string> entries = sandbox.Entries();
    // Sorted because directory_iterator yields names in no fixed order.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ((std::vector<std::string>{"TAKEN.ECR", "broken.png", "good.png"}), entries) << c.what;
  }
}

// True once the process catches the signal, that is, its handler is installed.
bool WaitUntilCaught(pid_t pid, int signal) {
  // SigCgt in /proc/PID/status is a hex mask of caught signals, with signal n at bit n − 1;
  // SIGTERM (15), for example, is bit 14, 0x4000. It tries up to 1000 times, 5 ms apart.
  const unsigned long long mask = 1ull << (signal - 1);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("SigCgt:", 0) == 0 && (std::stoull(line.substr(7), nullptr, 16) & mask)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// The close request while a conversion is under way (slowed down for the test).
TEST_F(PictraTest, SigtermAndSigintCancelAndLeaveNoFile) {
  // A textured picture gives the diffusion real work for every row, and the row delay keeps the
  // run alive long enough to be interrupted.
  ASSERT_TRUE(sandbox.Save(PhotoLikePicture(kLogoWidth, 216), "photo.png"));
  for (int signal : {SIGTERM, SIGINT}) {
    std::vector<std::string> args = sandbox.Arguments("photo.png", "PHOTO_E7H.ECR", 0, 1);
    args.insert(args.begin(), {"--test-row-delay", "20"});
    platform::CChildProcess process;
    sandbox.Start(process, args);
    ASSERT_TRUE(process.IsRunning());
    // Signalling before the handler is in place would let the default action end the process with
    // 128 + signal instead of the cancel result.
    ASSERT_TRUE(WaitUntilCaught(process.Pid(), signal));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // into the rows
    ASSERT_TRUE(process.Signal(signal));
    PictraOutcome outcome = sandbox.Finish(process);
    ExpectFailure(outcome, PICTRA_CANCELLED, 1, signal == SIGTERM ? "SIGTERM" : "SIGINT");
    // Only the source picture may remain: no output and no temporary file.
    EXPECT_EQ(std::vector<std::string>{"photo.png"}, sandbox.Entries());
  }
}

// The help text must name the command line, both options and the signal handling, and must list
// every code in kPictraExitStatuses in the same 0x%08x form.
TEST_F(PictraTest, HelpExplainsTheCommandLineAndEveryCode) {
  PictraOutcome outcome = sandbox.Run({"--help"});
  EXPECT_EQ(0, outcome.nStatus);
  for (const char* text : {"FOLDER/ INPUT OUTPUT P1 P2 P3 P4 P5", "--size", "--test-row-delay", "for tests only",
                           "ignored", "SIGTERM"})
    EXPECT_NE(std::string::npos, outcome.strOut.find(text)) << text;
  for (const PictraExitStatus& entry : kPictraExitStatuses) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08x", entry.nResult);
    EXPECT_NE(std::string::npos, outcome.strOut.find(code)) << code;
  }
}

// Every listed result survives the round trip through an exit status. Status 139 (128 + signal
// 11), which is not in the table, maps to 0x03FF0000 + 139.
TEST(PictraResultTest, ExitStatusesTurnBackIntoCodes) {
  for (const PictraExitStatus& entry : kPictraExitStatuses) {
    EXPECT_EQ(entry.nResult, PictraResultFromExitStatus(ExitStatusFromPictraResult(entry.nResult)));
  }
  EXPECT_EQ(0x03FF0000u + 139, PictraResultFromExitStatus(139)) << "a crash still reads as a failure";
}

}  // namespace
