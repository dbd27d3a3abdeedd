// A file received in pieces: what the target and its ".part" hold after each
// way a transfer can end.
#include <gtest/gtest.h>

#include <string>

#include "platform/PartFile.h"
#include "testing/TempFolder.h"

namespace {

struct PartCase {
  const char* pszName;
  std::string strAppended;
  bool bCommit;
  bool bPartStays;
};

TEST(PartFile, ReplacesTheTargetOnlyWhenComplete) {
  const PartCase cases[] = {
      {"complete", "new bytes", true, false},
      {"complete and empty", "", true, false},
      {"abandoned with data", "half", false, true},
      {"abandoned before any data", "", false, false},
  };
  for (const PartCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    TempFolder folder;
    folder.Write("DEPT.ECR", std::string("old"));
    {
      platform::CPartFile part;
      ASSERT_TRUE(part.Create(folder.File("DEPT.ECR")));
      EXPECT_EQ(part.PartPath(), folder.File("DEPT.ECR.part"));
      EXPECT_TRUE(part.Append(reinterpret_cast<const uint8_t*>(c.strAppended.data()),
                              c.strAppended.size()));
      if (c.bCommit) {
        EXPECT_TRUE(part.Commit());
      }
    }  // an unfinished part file is abandoned here
    EXPECT_EQ(folder.Read("DEPT.ECR"), c.bCommit ? c.strAppended : std::string("old"));
    EXPECT_EQ(folder.Exists("DEPT.ECR.part"), c.bPartStays);
    if (c.bPartStays) {
      EXPECT_EQ(folder.Read("DEPT.ECR.part"), c.strAppended);
    }
  }
}

TEST(PartFile, AFolderThatIsMissingCannotTakeIt) {
  TempFolder folder;
  platform::CPartFile part;
  EXPECT_FALSE(part.Create(folder.File("missing/DEPT.ECR")));
  const uint8_t byte = 1;
  EXPECT_FALSE(part.Append(&byte, 1));
  EXPECT_FALSE(part.Commit());
}

}  // namespace
