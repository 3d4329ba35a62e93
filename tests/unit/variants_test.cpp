// SPDX-License-Identifier: MIT

#include "config/variants.h"

#include <gtest/gtest.h>

#include "base/error.h"

namespace quillpost {
namespace {

struct TTailCase {
  const char* Name;
  const char* Tail;  // nullptr: the message below is raised
  const char* Message;
};

class BlankTailTest : public ::testing::TestWithParam<TTailCase> {};

TEST_P(BlankTailTest, DerivesTheTail) {
  const TTailCase& c = GetParam();
  if (c.Tail != nullptr) {
    EXPECT_EQ(BlankTail(c.Name), c.Tail);
    return;
  }
  try {
    BlankTail(c.Name);
    ADD_FAILURE() << c.Name << " was accepted";
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what()), c.Message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlankTailTest,
    ::testing::Values(
        TTailCase{"bullet.blank.c132.ans", ".c132.ans", nullptr},
        TTailCase{"my.blank.ans", ".ans", nullptr}, TTailCase{"Bullet.BLANK.ans", ".ans", nullptr},
        TTailCase{"bullet.Blank.C132.ANS", ".C132.ANS", nullptr},
        TTailCase{".blank.asc", ".asc", nullptr},
        TTailCase{"a.blank.b.blank.ans", ".b.blank.ans", nullptr},
        TTailCase{"bullet.blank", nullptr, "Blank template name has no extension: bullet.blank"},
        TTailCase{"bullet.blanket.ans", nullptr,
                  "Blank template name has no extension: bullet.blanket.ans"},
        TTailCase{"blank.ans", nullptr, "Blank template name must contain \".blank\": blank.ans"},
        TTailCase{"bullet.ans", nullptr,
                  "Blank template name must contain \".blank\": bullet.ans"}));

TEST(TailWidth, ReadsTheColumnsFromTheTail) {
  EXPECT_EQ(TailWidth(".c132.ans"), 132);
  EXPECT_EQ(TailWidth(".c160.asc"), 160);
  EXPECT_EQ(TailWidth(".asc"), 80);
  EXPECT_EQ(TailWidth(".ans"), 80);
  EXPECT_EQ(TailWidth(".c132"), 80);
  EXPECT_EQ(TailWidth(".C132.ans"), 80);
  EXPECT_EQ(TailWidth(""), 80);
}

TEST(IsAsciiTail, OnlyTailsEndingInAsc) {
  for (std::size_t i = 0; i < kVariantCount; ++i) {
    EXPECT_EQ(IsAsciiTail(VariantTails[i]), i >= 3) << VariantTails[i];
  }
  EXPECT_FALSE(IsAsciiTail("asc"));
  EXPECT_FALSE(IsAsciiTail(".ASC"));
}

}  // namespace
}  // namespace quillpost
