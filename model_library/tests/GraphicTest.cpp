// Logo files into bitmap rows.
#include <gtest/gtest.h>

#include "model_library/reports/GraphicLogos.h"
#include "testing/TempFolder.h"

namespace {

// The dot at (x, y) of the bitmap rows: a 0 bit is a printed dot.
bool Printed(const CEcrGraphic& logo, int x, int y) {
  // A row is 36 bytes (288 dots / 8), and dot x sits in byte x/8 under mask 0x80 >> (x%8). For
  // example, x=10 is byte 1, mask 0x20.
  uint8_t byte = logo.m_abPixels[static_cast<size_t>(y) * 36 + x / 8];
  return !(byte & (0x80 >> (x % 8)));
}

// The header is 288 by 216 dots, which is 216 × 36 = 7776 bytes. The footer has 108 rows, which is
// 3888 bytes. Saving a logo answers 0.
TEST(GraphicTest, DescriptorsCarryTheLogoSizes) {
  CGrpHead head;
  CGrpFoot foot;
  EXPECT_EQ(288, head.GetTable(0)->nFieldCount);
  EXPECT_EQ(216, head.GetTable(0)->nRecordCount);
  EXPECT_EQ(288, foot.GetTable(0)->nFieldCount);
  EXPECT_EQ(108, foot.GetTable(0)->nRecordCount);
  EXPECT_EQ(nullptr, foot.GetTable(1));
  EXPECT_EQ(7776u, head.m_abPixels.size());
  EXPECT_EQ(3888u, foot.m_abPixels.size());
  EXPECT_EQ(L"E7H", head.m_strCode);
  EXPECT_EQ(L"E7F", foot.m_strCode);
  EXPECT_EQ(1, head.m_anPictraParam[2]);
  EXPECT_EQ(0, head.Save(nullptr));
}

// The file is all zero bytes except two, and only two dots come out printed. So a set file bit
// becomes a cleared (printed) bitmap bit, and each row's bytes are reversed.
TEST(GraphicTest, RowsRunFromTheRightWithBitZeroLeftmost) {
  TempFolder folder;
  std::string file(7776, '\0');
  file[35] = '\x01';  // last byte of the first row: its bit 0 is the top-left dot
  file[0] = '\x80';   // first byte: its bit 7 is dot 287
  folder.Write("GRP_HEAD.ECR", file);
  CGrpHead head;
  ASSERT_EQ(1, head.SetFolder(folder.WPath().c_str()));
  ASSERT_EQ(1, head.Load(nullptr));
  EXPECT_TRUE(Printed(head, 0, 0));
  for (int x = 1; x < 8; ++x) EXPECT_FALSE(Printed(head, x, 0)) << x;
  EXPECT_TRUE(Printed(head, 287, 0));
  EXPECT_FALSE(Printed(head, 286, 0));
  // Row 1 stays blank, so both set bits land in row 0 only.
  EXPECT_FALSE(Printed(head, 0, 1));
}

// File byte 0, bit 0 lands at a different x for each arrangement. With 0, which is the default, it
// lands at 280, mirroring the header case where bit 7 gave 287. A fresh footer per case keeps the
// other parameters at their defaults. "LOGO.ECR" finds the file written as "logo.ecr".
TEST(GraphicTest, ArrangementsOfTheFirstParameter) {
  TempFolder folder;
  std::string file(3888, '\0');
  file[0] = '\x01';
  folder.Write("logo.ecr", file);
  const struct {
    int arrangement;
    int printedX;
  } cases[] = {{0, 280}, {1, 7}, {2, 287}, {3, 0}};
  for (const auto& c : cases) {
    CGrpFoot foot;
    foot.m_anPictraParam[0] = c.arrangement;
    ASSERT_EQ(1, foot.LoadFile(folder.WPath().c_str(), L"LOGO.ECR"));
    for (int x = 0; x < 288; ++x) EXPECT_EQ(x == c.printedX, Printed(foot, x, 0)) << c.arrangement << " " << x;
  }
}

TEST(GraphicTest, ShortFilesAndMissingFilesFail) {
  TempFolder folder;
  folder.Write("GRP_FOOT.ECR", std::string(3887, '\0'));
  CGrpFoot foot;
  foot.SetFolder(folder.WPath().c_str());
  // One byte short of 3888 fails the load and leaves m_bLoaded at 0.
  EXPECT_EQ(0, foot.Load(nullptr));
  EXPECT_EQ(0, foot.m_bLoaded);

  foot.m_strFolder = L"/keep";
  foot.m_strFile = L"KEEP.ECR";
  // A failed LoadFile keeps the folder and file names it had.
  EXPECT_EQ(0, foot.LoadFile(folder.WPath().c_str(), L"none.ecr"));
  EXPECT_EQ(L"/keep", foot.m_strFolder);
  EXPECT_EQ(L"KEEP.ECR", foot.m_strFile);

  // Only the first 3888 bytes are used. All its bits are set, so even the last row, 107, is
  // printed.
  folder.Write("long.ecr", std::string(5000, '\xFF'));
  ASSERT_EQ(1, foot.LoadFile(folder.WPath().c_str(), L"long.ecr")) << "extra bytes are ignored";
  EXPECT_TRUE(Printed(foot, 0, 107));
}

// Each case first loads a fully printed header. After the failed load, every dot must be blank,
// and the table must still point at the same m_abPixels buffer. An empty folder string counts as
// no folder.
TEST(GraphicTest, AFailedLoadLeavesNoEarlierDotsBehind) {
  TempFolder folder;
  folder.Write("GRP_HEAD.ECR", std::string(7776, '\xFF'));  // every dot printed
  folder.Write("short.ecr", std::string(7775, '\xFF'));
  const struct {
    const char* what;
    const wchar_t* file;
    bool bWithoutFolder;
  } failures[] = {
      {"a short file", L"short.ecr", false},
      {"a missing file", L"none.ecr", false},
      {"no folder", L"GRP_HEAD.ECR", true},
  };
  for (const auto& f : failures) {
    CGrpHead head;
    ASSERT_EQ(1, head.SetFolder(folder.WPath().c_str()));
    ASSERT_EQ(1, head.Load(nullptr));
    ASSERT_TRUE(Printed(head, 100, 100));
    const std::wstring failFolder = f.bWithoutFolder ? std::wstring() : folder.WPath();
    EXPECT_EQ(0, head.LoadFile(failFolder.c_str(), f.file)) << f.what;
    EXPECT_EQ(0, head.m_bLoaded) << f.what;
    EXPECT_EQ(head.m_abPixels.data(), head.GetTable(0)->pRows) << f.what;
    for (int y = 0; y < 216; ++y)
      for (int x = 0; x < 288; ++x) ASSERT_FALSE(Printed(head, x, y)) << f.what << " at " << x << "," << y;
  }
}

TEST(GraphicTest, ResetReleasesTheBitmapAndTheFolder) {
  TempFolder folder;
  folder.Write("GRP_HEAD.ECR", std::string(7776, '\0'));
  CGrpHead head;
  head.SetFolder(folder.WPath().c_str());
  ASSERT_EQ(1, head.Load(nullptr));
  EXPECT_EQ(1, head.m_bitmap.bCreated);
  EXPECT_EQ(288, head.m_bitmap.nWidth);
  // Reset answers 0 and drops the bitmap, both flags and the folder, so a following Load has
  // nothing to read.
  EXPECT_EQ(0, head.Reset());
  EXPECT_EQ(0, head.m_bitmap.bCreated);
  EXPECT_EQ(0, head.m_bLoaded);
  EXPECT_EQ(0, head.m_bExists);
  EXPECT_TRUE(head.m_strFolder.empty());
  EXPECT_EQ(0, head.Load(nullptr)) << "no folder after Reset";
  EXPECT_EQ(1, head.SetFolder(folder.WPath().c_str())) << "the register file name survives Reset";
}

// A graphic built directly starts with converter parameters 0, 1, 10, 40, 0, one table and no
// count prefix.
TEST(GraphicTest, AGraphicOfItsOwnHasTheDefaultConverterParameters) {
  CEcrGraphic logo(L"Logo", 2, L"LOGO.ECR", 8000, 288, 108);
  const int expected[5] = {0, 1, 10, 40, 0};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(expected[i], logo.m_anPictraParam[i]);
  EXPECT_EQ(KIND_GRAPHIC, logo.m_nKind);
  EXPECT_EQ(1, logo.m_nBitsPerPixel);
  EXPECT_EQ(1, logo.GetTableCount());
  EXPECT_EQ(0, logo.HasCountPrefix());
}

}  // namespace
