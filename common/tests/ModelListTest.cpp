// Reading the model list that names each register model's library.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/ModelList.h"
#include "common/Profile.h"
#include "platform/FileSystem.h"
#include "testing/TempFolder.h"

namespace {

using Models = std::map<std::wstring, std::wstring>;

// The single entry ReadModelList gives when a file yields no model at all.
const Models kDefault{{kDefaultModelName, kDefaultModelLibrary}};

struct ListCase {
  const char* name;
  std::string bytes;
  Models expected;
};

// Cases cover CRLF and trimmed blanks, skipped "//" lines and lines without "=", a split at the
// last "=", and both single-byte and UTF-8 decoding. A file one line longer than
// CProfile::MAX_FILE_BYTES gives the default even though its first line names a model.
TEST(ModelListTest, ReadsNamesAndLibraries) {
  const ListCase cases[] = {
      {"two models", "A=./a.so\r\nB = ./b.so \n", {{L"A", L"./a.so"}, {L"B", L"./b.so"}}},
      {"comments and lines without =", "//C=./c.so\nno model here\nA=./a.so", {{L"A", L"./a.so"}}},
      {"split at the last =", "A=B=./x.so\n", {{L"A=B", L"./x.so"}}},
      {"UTF-8", "Caf\xc3\xa9=./c.so\n", {{L"Caf\u00e9", L"./c.so"}}},
      {"Windows-1252", "Caf\xe9=./c.so\n", {{L"Caf\u00e9", L"./c.so"}}},
      {"no model", "// nothing\n", kDefault},
      {"larger than a settings file",
       "A=./a.so\n" + std::string(CProfile::MAX_FILE_BYTES, '/'), kDefault},
  };
  // The same file is rewritten for each case, so no case sees another's lines.
  TempFolder folder;
  for (const ListCase& c : cases) {
    folder.Write("Ecr.lst", c.bytes);
    EXPECT_EQ(ReadModelList(platform::FromNativePath(folder.File("Ecr.lst"))), c.expected) << c.name;
  }
}

TEST(ModelListTest, AFileThatCannotBeAListGivesTheDefaultModel) {
  TempFolder folder;
  // A missing file, a folder and an endless device all give the default instead of an error.
  for (const std::string& path : {folder.File("missing.lst"), folder.Path(), std::string("/dev/zero")})
    EXPECT_EQ(ReadModelList(platform::FromNativePath(path)), kDefault) << path;
}

}  // namespace
