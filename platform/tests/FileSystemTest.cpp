/*
 * Tests the platform file-system layer on real temporary folders: joining paths, case-insensitive
 * wildcards and name lookup, bounded reads, atomic replacement of files, and the cleanup of
 * temporary files while two processes write. Each test builds a TempFolder, writes files into it
 * and compares the layer's answers with what was written. Several tests expect ResolveInFolder to
 * return the spelling already on disk, or the asked-for name unchanged when there is none.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include "platform/FileSystem.h"
#include "platform/TextCodec.h"
#include "testing/TempFolder.h"

namespace {

// JoinPath adds a slash only when the first part lacks one, and an empty first part gives the
// second part alone; FolderOf drops the last slash and whatever follows it.
TEST(FileSystemTest, JoinsAndSplitsPaths) {
  EXPECT_EQ(L"a/b", platform::JoinPath(L"a", L"b"));
  EXPECT_EQ(L"a/b", platform::JoinPath(L"a/", L"b"));
  EXPECT_EQ(L"b", platform::JoinPath(L"", L"b"));
  EXPECT_EQ(L"/x/y", platform::FolderOf(L"/x/y/z.ecr"));
  EXPECT_EQ(L"z.ecr", platform::FileNameOf(L"/x/y/z.ecr"));
}

// The rows check that case is ignored, that * may match nothing (FINC.ecr), that a pattern must
// cover the whole name (a.csv.bak fails *.csv) and that ? takes exactly one character.
TEST(FileSystemTest, WildcardsIgnoreCase) {
  const struct {
    const wchar_t* pattern;
    const wchar_t* name;
    bool match;
  } cases[] = {
      {L"FINC*.ecr", L"finc1530.ECR", true}, {L"FINC*.ecr", L"FINC.ecr", true},
      {L"EJ*.ecr", L"EJ0912.ecr", true},     {L"FINC*.ecr", L"FIN.ecr", false},
      {L"*.csv", L"a.csv.bak", false},       {L"a?c", L"ABC", true},
      {L"*", L"", true},                     {L"a*b*c", L"aXbYbZc", true},
  };
  // The failure message prints both strings as UTF-8, so the row that failed can be told apart.
  for (const auto& c : cases)
    EXPECT_EQ(c.match, platform::MatchWildcard(c.pattern, c.name))
        << platform::WideToUtf8(c.pattern) << " ~ " << platform::WideToUtf8(c.name);
}

TEST(FileSystemTest, FindsNamesInAnyCase) {
  TempFolder folder;
  folder.Write("plu.ecr", "1234");
  folder.Write("HOUR1200.ecr", "");
  // A folder whose name matches *.ECR, so FindFiles must leave it out.
  mkdir(folder.File("FINCdir.ecr").c_str(), 0755);
  EXPECT_EQ(folder.WPath() + L"/plu.ecr", platform::ResolveInFolder(folder.WPath(), L"PLU.ECR"));
  // DEPT.ECR exists in no spelling, so the asked-for name comes back as it is.
  EXPECT_EQ(folder.WPath() + L"/DEPT.ECR", platform::ResolveInFolder(folder.WPath(), L"DEPT.ECR"));
  EXPECT_EQ(4u, platform::GetFileStatus(folder.WPath() + L"/PLU.ECR").nSize);
  EXPECT_FALSE(platform::GetFileStatus(folder.WPath() + L"/none").bExists);

  auto found = platform::FindFiles(folder.WPath(), L"*.ECR");
  EXPECT_EQ(2u, found.size()) << "folders are not files";
  EXPECT_TRUE(platform::FindFiles(folder.WPath() + L"/missing", L"*").empty());
}

// Short names are found by trying their spellings, long ones by reading the
// folder; both give what the folder's listing gives.
TEST(FileSystemTest, ShortAndLongNamesResolveAlike) {
  for (const std::string name : {"ej.c", "HOURLYREPORTS.ECR"}) {
    TempFolder folder;
    std::string other = name;
    // XOR with 0x20 flips the case of an ASCII letter: ej.c becomes eJ.c and HOURLYREPORTS.ECR
    // becomes HoURLYREPORTS.ECR.
    other[1] = static_cast<char>(other[1] ^ 0x20);
    folder.Write(other, "x");
    const std::wstring wide = platform::FromNativePath(name);
    EXPECT_EQ(folder.WPath() + L"/" + platform::FromNativePath(other), platform::ResolveInFolder(folder.WPath(), wide));
    // A name with N in front exists in no spelling, so it comes back unchanged.
    EXPECT_EQ(folder.WPath() + L"/N" + wide, platform::ResolveInFolder(folder.WPath(), L"N" + wide)) << "none";

    // With two spellings in the folder, the one listed first wins.
    std::string third = other;
    // Flipping the first letter as well gives EJ.c or hOURLYREPORTS.ECR, so the folder now holds
    // two names that differ only in case.
    third[0] = static_cast<char>(third[0] ^ 0x20);
    folder.Write(third, "y");
    // The folder's own order is the reference, rather than an order the test assumes.
    const std::vector<std::wstring> listed = platform::ListNames(folder.WPath());
    ASSERT_EQ(2u, listed.size());
    EXPECT_EQ(folder.WPath() + L"/" + listed.front(), platform::ResolveInFolder(folder.WPath(), wide)) << name;
  }
}

TEST(FileSystemTest, ADanglingLinkIsAnEntryOfItsName) {
  TempFolder folder;
  // The link points at a file that does not exist, yet its own name is still matched in another
  // case.
  ASSERT_EQ(0, symlink("missing", folder.File("Ab.c").c_str()));
  EXPECT_EQ(folder.WPath() + L"/Ab.c", platform::ResolveInFolder(folder.WPath(), L"AB.C"));
}

TEST(FileSystemTest, ReadsAtMostTheLimit) {
  TempFolder folder;
  folder.Write("f", std::string(10000, 'x'));
  std::vector<uint8_t> bytes;
  // The file is asked for as F while it was written as f, so the limit is checked together with
  // the case-insensitive lookup; 5000 of its 10000 bytes come back.
  ASSERT_TRUE(platform::ReadFileBytes(folder.WPath() + L"/F", bytes, 5000));
  EXPECT_EQ(5000u, bytes.size());
  ASSERT_TRUE(platform::ReadFileBytes(folder.WPath() + L"/f", bytes));
  EXPECT_EQ(10000u, bytes.size());
  EXPECT_FALSE(platform::ReadFileBytes(folder.WPath() + L"/none", bytes));
  EXPECT_FALSE(platform::ReadFileBytes(folder.WPath(), bytes)) << "a folder is not a file";
}

TEST(FileSystemTest, AtomicWritesReplaceOnlyWhenComplete) {
  TempFolder folder;
  folder.Write("Plu.ecr", "old");
  ASSERT_TRUE(platform::WriteFileAtomic(folder.WPath() + L"/PLU.ECR", std::string("new")));
  EXPECT_EQ("new", folder.Read("Plu.ecr")) << "the existing spelling is the one replaced";
  EXPECT_FALSE(folder.Exists("PLU.ECR"));

  // A target that cannot be replaced leaves everything as it was and no temporary file behind.
  mkdir(folder.File("dir").c_str(), 0755);
  // A folder at the target path cannot be replaced by a file, so the write fails.
  EXPECT_FALSE(platform::WriteFileAtomic(folder.WPath() + L"/dir", std::string("x")));
  EXPECT_FALSE(platform::WriteFileAtomic(folder.WPath() + L"/missing/x", std::string("x")));
  EXPECT_EQ(1u, platform::FindFiles(folder.WPath(), L"*").size()) << "only Plu.ecr is left";
}

TEST(FileSystemTest, ListingsNeverSeeTemporaryFilesOfWrites) {
  TempFolder folder;
  // A name in the shape of a write's temporary file, as a killed write would leave it.
  folder.Write(".ecr-write-Ab12Cd", "torn");
  folder.Write("FINC0101.ecr", "1");
  EXPECT_TRUE(platform::IsWriteTemporaryName(L".ecr-write-Ab12Cd"));
  // With a suffix after the pattern, the name counts as an ordinary file.
  EXPECT_FALSE(platform::IsWriteTemporaryName(L".ecr-write-Ab12Cd.ecr"));
  const std::vector<std::wstring> all = platform::FindFiles(folder.WPath(), L"*");
  ASSERT_EQ(1u, all.size());
  EXPECT_EQ(L"FINC0101.ecr", platform::FileNameOf(all[0]));
}

TEST(FileSystemTest, BoundedReadsStopAtTheLimitEvenOfEndlessFiles) {
  std::vector<uint8_t> bytes;
  // /dev/zero never ends, so the read must stop at 1 MiB, report READ_TOO_LARGE and leave the
  // buffer empty.
  EXPECT_EQ(platform::READ_TOO_LARGE, platform::ReadFileWithin(L"/dev/zero", bytes, 1 << 20));
  EXPECT_TRUE(bytes.empty());
  TempFolder folder;
  folder.Write("f", std::string(100, 'x'));
  EXPECT_EQ(platform::READ_WHOLE, platform::ReadFileWithin(folder.WPath() + L"/f", bytes, 100));
  EXPECT_EQ(100u, bytes.size());
  // The limit is inclusive: a 100-byte file fits a limit of 100 but not one of 99.
  EXPECT_EQ(platform::READ_TOO_LARGE, platform::ReadFileWithin(folder.WPath() + L"/f", bytes, 99));
  EXPECT_EQ(platform::READ_FAILED, platform::ReadFileWithin(folder.WPath() + L"/none", bytes, 99));
  EXPECT_EQ("no such file", platform::ReadProblem(folder.WPath() + L"/none"));
  EXPECT_EQ("is a directory", platform::ReadProblem(folder.WPath()));
  // An empty text means the file can be read.
  EXPECT_EQ("", platform::ReadProblem(folder.WPath() + L"/f"));
}

// Each write cleans up after killed writes in its folder while the other
// process writes there too: the lock on a running write's temporary file
// keeps it from being taken for a stale one.
TEST(FileSystemTest, WritesOfTwoProcessesIntoOneFolderNeverFail) {
  TempFolder folder;
  // After the fork both processes run the same loop, each on its own file, so writes and their
  // cleanups overlap in one folder.
  constexpr int kWrites = 300;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // fork returns 0 in the child, so each process writes to its own name.
  const std::wstring target = folder.WPath() + (child == 0 ? L"/child" : L"/parent");
  int failures = 0;
  for (int i = 0; i < kWrites; ++i)
    if (!platform::WriteFileAtomic(target, std::string(4096, static_cast<char>('a' + i % 26)))) ++failures;
  // _exit ends the child without atexit handlers or static destructors, so only its exit code
  // reports the result back.
  if (child == 0) _exit(failures == 0 ? 0 : 1);
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  EXPECT_EQ(0, failures);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's writes failed";
  // Only child and parent remain: no temporary file survived.
  EXPECT_EQ(2u, platform::FindFiles(folder.WPath(), L"*").size());
}

TEST(FileSystemTest, ExecutableFolderEndsWithASlash) {
  std::wstring folder = platform::ExecutableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(L'/', folder.back());
}

// A new file gets the mode the process's mask allows, and asking the mask
// leaves it as it was.
TEST(FileSystemTest, NewFilesFollowTheMaskWithoutChangingIt) {
  TempFolder folder;
  // The expected modes are 0644 for 022, 0640 for 027 and 0600 for 077.
  for (mode_t mask : {mode_t{022}, mode_t{027}, mode_t{077}}) {
    SCOPED_TRACE(mask);
    // umask returns the old mask, which is kept so it can be restored afterwards.
    const mode_t previous = ::umask(mask);
    const std::string name = "mask" + std::to_string(mask) + ".ecr";
    ASSERT_TRUE(platform::WriteFileAtomic(platform::FromNativePath(folder.File(name)), std::string("x")));
    // Restoring returns the mask in force, which must still be the one set, so WriteFileAtomic
    // read the mask without changing it.
    const mode_t after = ::umask(previous);
    EXPECT_EQ(after, mask);
    struct stat status {};
    ASSERT_EQ(::stat(folder.File(name).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
  }
}

}  // namespace
