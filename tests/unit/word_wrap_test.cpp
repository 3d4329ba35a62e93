// SPDX-License-Identifier: MIT

// The word wrap: where a line breaks, what happens to the blanks at a break
// and to an indent, a word longer than the width, and display codes, which
// take no columns and are never cut.
#include "text/word_wrap.h"

#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "test_support.h"

namespace quillpost {
namespace {

struct TWrapCase {
  const char* Name;
  std::string Line;
  std::int32_t Width;
  TStringArr Pieces;
};

TEST(WrapWords, BreaksAtTheLastBlankThatFits) {
  const std::string longWord(12, 'w');
  const TWrapCase cases[] = {
      {"empty line", "", 4, {""}},
      {"fits whole, trailing blanks kept", "ab cd  ", 8, {"ab cd  "}},
      {"exactly the width", "abc def", 7, {"abc def"}},
      {"break at a blank", "hello world", 8, {"hello", "world"}},
      {"the blank just past the width", "hello world", 5, {"hello", "world"}},
      {"last blank that fits", "one two three four", 13, {"one two three", "four"}},
      {"a run of blanks is dropped", "one     two", 5, {"one", "two"}},
      {"blanks at the end after a break", "one two   ", 3, {"one", "two"}},
      {"indent on the first piece only", "   ab cd ef", 8, {"   ab cd", "ef"}},
      {"an indent is no break", "    abcdefgh", 6, {"    ab", "cdefgh"}},
      {"a word longer than the width", "a " + longWord + " b", 5, {"a", "wwwww", "wwwww", "ww b"}},
      {"width 1", "ab c", 1, {"a", "b", "c"}},
      {"blanks only", "       ", 3, {"   "}},
      {"a code takes no columns", "|14Hello |07world", 5, {"|14Hello", "|07world"}},
      {"codes before the break stay", "ab|07 \x1b[1mcd", 2, {"ab|07", "\x1b[1mcd"}},
      {"a blank inside a code is no break", "ab\x1b[1 mcd ef", 4, {"ab\x1b[1 mcd", "ef"}},
      {"a blank after ESC and a blank starts a run", "ab\x1b  cd ef", 4, {"ab\x1b ", "cd", "ef"}},
      {"control bytes take no columns", "a\tb c", 4, {"a\tb c"}},
      {"a long word's cut keeps the code after it", "abcd|07efgh", 4, {"abcd|07", "efgh"}},
  };
  for (const TWrapCase& c : cases) {
    EXPECT_EQ(WrapWords(c.Line, c.Width), c.Pieces) << c.Name;
  }
}

TEST(WrapWords, TooNarrowAreaIsRefusedAsWrapLineRefusesIt) {
  EXPECT_EQ(test::ErrorOf([] { WrapWords("", 0); }), "Text area width is too small.");
  EXPECT_EQ(test::ErrorOf([] { WrapWords("abc", -3); }), "Text area width is too small.");
}

}  // namespace
}  // namespace quillpost
