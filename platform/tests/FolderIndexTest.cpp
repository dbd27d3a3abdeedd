/*
 * Checks that CFolderIndex gives the same answers as ResolveInFolder for case-insensitive lookups,
 * serves many names from one listing of the folder, finds a file created after that listing, and
 * learns of files that CAtomicFileWriter creates when it is given the index. ListingCount shows
 * how often the folder was read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/FileSystem.h"
#include "platform/FolderIndex.h"
#include "platform/TextCodec.h"
#include "testing/TempFolder.h"

namespace {

std::wstring Wide(const std::string& text) { return platform::Utf8ToWide(text); }

// Each case: the files of the folder, the name looked up, the name found
// ("" for none: the asked-for name is answered as it is).
struct LookupCase {
  std::vector<std::string> files;
  std::string name;
  std::vector<std::string> found;  // any one of these, as directory order decides
};

// The last row uses letters beyond ASCII, so the case match must cover them too.
const LookupCase kLookupCases[] = {
    {{"FINC0101.ECR"}, "FINC0101.ECR", {"FINC0101.ECR"}},                       // the exact name
    {{"finc0101.ecr"}, "FINC0101.ECR", {"finc0101.ecr"}},                       // another case
    {{"Plu.Ecr", "PLU.ECR"}, "PLU.ECR", {"PLU.ECR"}},                           // exact wins over the other
    {{"Plu.Ecr", "PLU.ECR"}, "plu.ecr", {"Plu.Ecr", "PLU.ECR"}},                // two in other cases
    {{"FINC0101.ECR"}, "FINC0102.ECR", {}},                                     // none
    {{"ÄRGER.csv"}, "ärger.CSV", {"ÄRGER.csv"}},                                // beyond ASCII
};

TEST(FolderIndexTest, AnswersAsTheSingleLookUp) {
  for (const LookupCase& c : kLookupCases) {
    TempFolder folder;
    for (const std::string& file : c.files) folder.Write(file, "x");
    // ResolveInFolder is the reference; the index must return the very same path.
    const std::wstring single = platform::ResolveInFolder(folder.WPath(), Wide(c.name));
    platform::CFolderIndex index(folder.WPath());
    const std::wstring indexed = index.Resolve(Wide(c.name));
    EXPECT_EQ(single, indexed) << c.name;
    const std::string answer = platform::WideToUtf8(platform::FileNameOf(indexed));
    // With no match, the asked-for name comes back as written.
    if (c.found.empty()) EXPECT_EQ(c.name, answer);
    else EXPECT_NE(c.found.end(), std::find(c.found.begin(), c.found.end(), answer)) << c.name << " -> " << answer;
  }
}

TEST(FolderIndexTest, ListsTheFolderOnceForManyNames) {
  TempFolder folder;
  for (int i = 0; i < 50; ++i) folder.Write("finc" + std::to_string(i) + ".csv", "x");
  platform::CFolderIndex index(folder.WPath());
  for (int i = 0; i < 50; ++i) {
    const std::string name = "FINC" + std::to_string(i) + ".CSV";
    EXPECT_EQ(folder.WPath() + L"/finc" + Wide(std::to_string(i)) + L".csv", index.Resolve(Wide(name)));
    // Names that do not exist come back as asked for and do not cause a second listing.
    EXPECT_EQ(folder.WPath() + L"/NEW" + Wide(std::to_string(i)) + L".CSV", index.Resolve(L"NEW" + Wide(std::to_string(i)) + L".CSV"));
  }
  // Fifty hits and fifty misses cost a single listing.
  EXPECT_EQ(1, index.ListingCount());
}

TEST(FolderIndexTest, FindsANameThatAppearsAfterTheListing) {
  TempFolder folder;
  folder.Write("old.csv", "x");
  platform::CFolderIndex index(folder.WPath());
  // A miss, made before the file exists.
  EXPECT_EQ(folder.WPath() + L"/LATE.CSV", index.Resolve(L"LATE.CSV"));
  // The folder's time moves on in steps of the system clock's tick.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  folder.Write("late.csv", "x");
  // The name that missed before now resolves to the spelling on disk.
  EXPECT_EQ(folder.WPath() + L"/late.csv", index.Resolve(L"LATE.CSV"));
  EXPECT_EQ(platform::ResolveInFolder(folder.WPath(), L"LATE.CSV"), index.Resolve(L"LATE.CSV"));
}

TEST(FolderIndexTest, WritesThroughTheIndexReplaceTheFileInAnyCase) {
  TempFolder folder;
  folder.Write("finc0101.csv", "old");
  platform::CFolderIndex index(folder.WPath());
  for (const char* name : {"FINC0101.CSV", "FINC0102.CSV"}) {
    platform::CAtomicFileWriter writer;
    // Given the index, the writer finds finc0101.csv for FINC0101.CSV and replaces it, and it
    // creates FINC0102.CSV as asked.
    ASSERT_TRUE(writer.Open(folder.WPath() + L"/" + Wide(name), &index));
    ASSERT_TRUE(writer.Write("new", 3));
    ASSERT_TRUE(writer.Commit(platform::Durability::SYNC_NEW_FILES_LATER));
  }
  EXPECT_EQ("new", folder.Read("finc0101.csv"));
  EXPECT_FALSE(folder.Exists("FINC0101.CSV"));
  EXPECT_EQ("new", folder.Read("FINC0102.CSV"));
  // The index knows the file the writer created, and the listing count shows it learned this
  // without reading the folder again.
  EXPECT_EQ(folder.WPath() + L"/FINC0102.CSV", index.Resolve(L"finc0102.csv"));
  EXPECT_EQ(1, index.ListingCount());
  EXPECT_TRUE(platform::SyncFileSystem(folder.WPath()));
}

TEST(FolderIndexTest, AnUnfinishedWriteLeavesTheOldFile) {
  TempFolder folder;
  folder.Write("A.CSV", "old");
  {
    platform::CAtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(folder.WPath() + L"/a.csv"));
    ASSERT_TRUE(writer.Write("partial", 7));
  }  // no Commit
  EXPECT_EQ("old", folder.Read("A.CSV"));
  // Only A.CSV is listed: the abandoned write left no other name behind.
  EXPECT_EQ(1u, platform::ListNames(folder.WPath()).size());
}

}  // namespace
