// SPDX-License-Identifier: MIT

#include "text/lines.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "text/strings.h"

namespace quillpost {
namespace {

struct TSplitCase {
  std::string Input;
  TStringArr Lines;
  bool TrailingNewline;
  std::string Joined;  // what JoinLines makes of the split
};

class SplitLinesTest : public ::testing::TestWithParam<TSplitCase> {};

TEST_P(SplitLinesTest, SplitsAndJoinsWithCrLf) {
  const TSplitCase& c = GetParam();
  const TLines split = SplitLines(StringToBytes(c.Input));
  EXPECT_EQ(split.Lines, c.Lines);
  EXPECT_EQ(split.TrailingNewline, c.TrailingNewline);
  EXPECT_EQ(BytesToString(JoinLines(split)), c.Joined);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitLinesTest,
    ::testing::Values(TSplitCase{"a\r\nb\n", {"a", "b"}, true, "a\r\nb\r\n"},
                      TSplitCase{"a\r\nb", {"a", "b"}, false, "a\r\nb"},
                      TSplitCase{"one", {"one"}, false, "one"}, TSplitCase{"", {}, false, ""},
                      TSplitCase{"\n", {""}, true, "\r\n"}, TSplitCase{"\r\n", {""}, true, "\r\n"},
                      TSplitCase{"a\n\n", {"a", ""}, true, "a\r\n\r\n"},
                      TSplitCase{"a\r\r\n", {"a\r"}, true, "a\r\r\n"},
                      TSplitCase{"a\rb", {"a\rb"}, false, "a\rb"},
                      TSplitCase{"a\r", {"a"}, false, "a"}, TSplitCase{"\r", {""}, false, ""},
                      TSplitCase{"a\nb", {"a", "b"}, false, "a\r\nb"},
                      TSplitCase{std::string("\0\x84\n", 3),
                                 {std::string("\0\x84", 2)},
                                 true,
                                 std::string("\0\x84\r\n", 4)}));

TEST(JoinLines, NoLinesGiveNothingWhateverTheFlag) {
  EXPECT_TRUE(JoinLines(TLines{{}, true}).empty());
  EXPECT_TRUE(JoinLines(TLines{{}, false}).empty());
}

TEST(TrimSpaces, RemovesBlanksOnly) {
  EXPECT_EQ(TrimSpaces("  x\t "), "x\t");
  EXPECT_EQ(TrimSpaces("   "), "");
  EXPECT_EQ(TrimSpaces(""), "");
  EXPECT_EQ(TrimSpaces(" a b "), "a b");
  EXPECT_EQ(TrimSpaces("\tx\r"), "\tx\r");
}

struct TWrapCase {
  std::string Line;
  std::int32_t Width;
  TStringArr Pieces;
};

class WrapLineTest : public ::testing::TestWithParam<TWrapCase> {};

TEST_P(WrapLineTest, CutsByByteCount) {
  EXPECT_EQ(WrapLine(GetParam().Line, GetParam().Width), GetParam().Pieces);
}

INSTANTIATE_TEST_SUITE_P(Cases, WrapLineTest,
                         ::testing::Values(TWrapCase{"123456", 4, {"1234", "56"}},
                                           TWrapCase{"", 4, {""}},
                                           TWrapCase{"abc", 1, {"a", "b", "c"}},
                                           TWrapCase{"abcd", 4, {"abcd"}},
                                           TWrapCase{"abc", 80, {"abc"}},
                                           TWrapCase{"abcdefghi", 4, {"abcd", "efgh", "i"}},
                                           TWrapCase{"\x1b[1m|15x", 3, {"\x1b[1", "m|1", "5x"}}));

TEST(WrapLine, RefusesAWidthBelowOneEvenForAnEmptyLine) {
  for (std::int32_t width : {0, -1}) {
    for (const char* line : {"", "abc"}) {
      try {
        WrapLine(line, width);
        ADD_FAILURE() << "width " << width << " was accepted";
      } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Text area width is too small.");
      }
    }
  }
}

}  // namespace
}  // namespace quillpost
