// SPDX-License-Identifier: MIT

// POSIX only: the link-then-unlink rename of file systems that refuse
// RENAME_NOREPLACE, when its second half fails.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/testing.h"
#include "test_support.h"

namespace quillpost::platform {
namespace {

namespace controls = platform::testing;

class LinkRenameTest : public test::ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    controls::ForceRenameFallback(true);
    WriteFile("bullet2.ans", "two");
  }
};

// The link is made, the old name cannot be removed: the new name is taken
// away again, so the file keeps its one old name and the caller hears why.
TEST_F(LinkRenameTest, UndoesTheLinkWhenTheOldNameStays) {
  controls::FailNthCall(controls::TOperation::UnlinkAfterLink, 1);
  const TSysStatus status = RenameNoReplace(PathOf("bullet2.ans"), PathOf("bullet1.ans"));
  EXPECT_EQ(status.Kind, TSysStatus::TKind::Failed);
  EXPECT_FALSE(status.Reason.empty());
  EXPECT_EQ(status.Reason.find(" and "), std::string::npos) << status.Reason;
  EXPECT_EQ(ReadFile("bullet2.ans"), "two");
  EXPECT_FALSE(Exists("bullet1.ans"));
  EXPECT_EQ(controls::Counters().UnlinkAfterLink, 2);
}

// When the undo fails as well, the answer says that both names remain.
TEST_F(LinkRenameTest, ReportsBothNamesWhenTheUndoFailsToo) {
  controls::FailNthCall(controls::TOperation::UnlinkAfterLink, 1, 2);
  const TSysStatus status = RenameNoReplace(PathOf("bullet2.ans"), PathOf("bullet1.ans"));
  EXPECT_EQ(status.Kind, TSysStatus::TKind::Failed);
  EXPECT_NE(
      status.Reason.find("both names, " + PathOf("bullet2.ans") + " and " + PathOf("bullet1.ans")),
      std::string::npos)
      << status.Reason;
  EXPECT_EQ(ReadFile("bullet2.ans"), "two");
  EXPECT_EQ(ReadFile("bullet1.ans"), "two");
}

}  // namespace
}  // namespace quillpost::platform
