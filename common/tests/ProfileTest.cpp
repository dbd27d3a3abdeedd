// Profile (INI) files as the settings and caption files use them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "common/Profile.h"
#include "testing/TempFolder.h"

namespace {

// Sections, keys and the file name match ignoring case. Blanks around a value are trimmed, while
// double quotes keep the blanks inside them. GetString's fourth argument limits the length, so
// "./Data" with 3 comes back as "./D".
TEST(ProfileTest, ReadsKeysIgnoringCaseAndTrimsValues) {
  TempFolder folder;
  folder.Write("a.ini", "; comment\n[Path]\n  Data =  ./Data  \nquoted=\"  spaced  \"\n[other]\ndata=x\n");
  CProfile profile;
  ASSERT_TRUE(profile.Load(folder.WPath() + L"/A.INI")) << "the file name is matched ignoring case";
  EXPECT_EQ(L"./Data", profile.GetString(L"PATH", L"data"));
  EXPECT_EQ(L"  spaced  ", profile.GetString(L"path", L"QUOTED"));
  EXPECT_EQ(L"x", profile.GetString(L"Other", L"Data"));
  EXPECT_EQ(L"dflt", profile.GetString(L"Path", L"missing", L"dflt"));
  EXPECT_EQ(L"dflt", profile.GetString(L"Missing", L"data", L"dflt"));
  EXPECT_EQ(L"./D", profile.GetString(L"Path", L"Data", L"", 3));
  EXPECT_EQ(42, profile.GetInt(L"Path", L"missing", 42));
}

// An existing key is rewritten with the spelling just given ("a=10"), and a new key goes after the
// last key of its section, before the blank line. A new section is added at the end, a line break
// in a value becomes a blank, and the file's CRLF line ends are kept.
TEST(ProfileTest, WritesKeepOtherLinesAndAddKeysToTheirSection) {
  TempFolder folder;
  folder.Write("a.ini", "; keep me\r\n[One]\r\nA=1\r\n\r\n[Two]\r\nB=2\r\n");
  const std::wstring path = folder.WPath() + L"/a.ini";
  CProfile profile;
  ASSERT_TRUE(profile.Load(path));
  profile.SetString(L"one", L"a", L"10");
  profile.SetString(L"One", L"New", L"x\ny");
  profile.SetString(L"Three", L"C", L"3");
  ASSERT_TRUE(profile.Save(path));
  EXPECT_EQ("; keep me\r\n[One]\r\na=10\r\nNew=x y\r\n\r\n[Two]\r\nB=2\r\n[Three]\r\nC=3\r\n", folder.Read("a.ini"));
}

// Each file is saved in the encoding it was read in: the single-byte file stays single-byte and
// the UTF-8 file stays UTF-8, new values included.
TEST(ProfileTest, SingleByteFilesKeepTheirEncoding) {
  TempFolder folder;
  folder.Write("cp.ini", "[S]\nK=caf\xE9\n");  // Windows-1252
  folder.Write("u8.ini", "[S]\nK=caf\xC3\xA9\n");
  for (const char* name : {"cp.ini", "u8.ini"}) {
    std::wstring path = folder.WPath() + L"/" + std::wstring(name, name + std::strlen(name));
    CProfile profile;
    ASSERT_TRUE(profile.Load(path));
    EXPECT_EQ(L"caf\u00e9", profile.GetString(L"S", L"K")) << name;
    profile.SetString(L"S", L"L", L"\u00e9");
    ASSERT_TRUE(profile.Save(path));
  }
  EXPECT_EQ("[S]\nK=caf\xE9\nL=\xE9\n", folder.Read("cp.ini"));
  EXPECT_EQ("[S]\nK=caf\xC3\xA9\nL=\xC3\xA9\n", folder.Read("u8.ini"));
}

// A missing file reads as the default, and a write creates it with LF line ends. A write into a
// folder that does not exist returns false.
TEST(ProfileTest, MissingFilesReadAsEmptyAndSaveCreatesThem) {
  TempFolder folder;
  EXPECT_EQ(L"d", ReadProfileString(folder.WPath() + L"/none.ini", L"S", L"K", L"d"));
  ASSERT_TRUE(WriteProfileString(folder.WPath() + L"/new.ini", L"S", L"K", L"v"));
  EXPECT_EQ("[S]\nK=v\n", folder.Read("new.ini"));
  EXPECT_FALSE(WriteProfileString(folder.WPath() + L"/no/such/folder.ini", L"S", L"K", L"v"));
}

TEST(ProfileTest, FilesLargerThanAnyRealOneAreNeitherReadNorReplaced) {
  TempFolder folder;
  folder.Write("big.ini", "[PATH]\nDLL=./Arvodll.so\n");
  // 2 GiB, far above CProfile::MAX_FILE_BYTES.
  const uint64_t size = 2ull << 30;  // sparse: no disk space, no time
  std::filesystem::resize_file(folder.File("big.ini"), size);
  const std::wstring path = folder.WPath() + L"/big.ini";
  CProfile profile;
  EXPECT_FALSE(profile.Load(path));
  EXPECT_EQ(L"", profile.GetString(L"PATH", L"DLL"));
  profile.SetString(L"PATH", L"DLL", L"other.so");
  EXPECT_FALSE(profile.Save(path)) << "saving would replace the file it could not read";
  EXPECT_EQ(size, std::filesystem::file_size(folder.File("big.ini")));

  // Cut back to exactly the limit, the file loads and its key is found again, so the limit itself
  // is allowed.
  std::filesystem::resize_file(folder.File("big.ini"), CProfile::MAX_FILE_BYTES);
  EXPECT_TRUE(profile.Load(path)) << "up to the limit the file is read";
  EXPECT_EQ(L"./Arvodll.so", profile.GetString(L"PATH", L"DLL"));
}

}  // namespace
