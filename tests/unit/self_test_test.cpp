// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include "commands/commands.h"
#include "platform/testing.h"

namespace quillpost {
namespace {

TEST(RunSelfTest, WritesTheSixPassLines) {
  platform::testing::Reset();
  platform::testing::CaptureConsole("");
  RunSelfTest();
  EXPECT_EQ(platform::testing::CapturedOut(),
            "PASS SHA-256 empty and abc vectors.\r\n"
            "PASS blank naming arithmetic.\r\n"
            "PASS line splitting.\r\n"
            "PASS line wrapping.\r\n"
            "PASS German byte translation.\r\n"
            "PASS display-code stripping.\r\n");
  EXPECT_EQ(platform::testing::Counters().ReadFile, 0);
  platform::testing::Reset();
}

}  // namespace
}  // namespace quillpost
