// SPDX-License-Identifier: MIT

// The renderer's wrap never leaves a display code split over two rows: the
// piece ends before the code. Every cut position inside codes of several
// lengths, and the cuts that fall beside a code, which stay where WrapLine
// puts them.
#include "text/code_wrap.h"

#include <gtest/gtest.h>

#include <string>

#include "base/error.h"

namespace quillpost {
namespace {

const std::string kCodes[] = {
    "|14",             // pipe colour code
    "|CL",             // pipe command
    "\x1b[m",          // shortest ANSI sequence
    "\x1b[1;33m",      // colour
    "\x1b[38;5;208m",  // long parameter list
    "\x1b[12;1H",      // cursor position
    "\x1bM",           // ESC and one byte
};

TEST(WrapAroundCodes, CutInsideACodeMovesBeforeTheCode) {
  constexpr std::int32_t kWidth = 16;
  for (const std::string& code : kCodes) {
    for (std::size_t inside = 1; inside < code.size(); ++inside) {
      // The width's cut falls `inside` bytes into the code.
      const std::string before(kWidth - inside, 'x');
      const std::string line = before + code + "Gelb";
      const TStringArr pieces = WrapAroundCodes(line, kWidth);
      ASSERT_EQ(pieces.size(), 2u) << code.substr(1) << " cut at " << inside;
      EXPECT_EQ(pieces[0], before);
      EXPECT_EQ(pieces[1], code + "Gelb");
    }
  }
}

TEST(WrapAroundCodes, CutsBesideACodeAreWrapLinesCuts) {
  constexpr std::int32_t kWidth = 16;
  for (const std::string& code : kCodes) {
    // The code ends at the cut, starts at it, or lies well inside a piece.
    for (const std::string& line :
         {std::string(kWidth - code.size(), 'x') + code + "Gelb",
          std::string(kWidth, 'x') + code + "Gelb", "ab" + code + std::string(40, 'y')}) {
      EXPECT_EQ(WrapAroundCodes(line, kWidth), WrapLine(line, kWidth)) << code.substr(1);
    }
  }
}

TEST(WrapAroundCodes, MovedCutsShiftTheRestOfTheLine) {
  // 77 x and a colour in a 78-column area: the code starts the second row.
  EXPECT_EQ(WrapAroundCodes(std::string(77, 'x') + "|14Gelb", 78),
            (TStringArr{std::string(77, 'x'), "|14Gelb"}));
  // Two codes in a row across the cut: the piece ends before the first.
  EXPECT_EQ(WrapAroundCodes("abcd\x1b[1m\x1b[33mef", 6),
            (TStringArr{"abcd", "\x1b[1m", "\x1b[33me", "f"}));
  // Later cuts count from the moved one.
  EXPECT_EQ(WrapAroundCodes("abc|07defghij", 4), (TStringArr{"abc", "|07d", "efgh", "ij"}));
  // A pipe inside an ANSI sequence is part of the sequence, not a code.
  EXPECT_EQ(WrapAroundCodes("ab\x1b[|12mcd", 4), (TStringArr{"ab", "\x1b[|1", "2mcd"}));
}

TEST(WrapAroundCodes, CodesThatCannotMoveAreCutAsBefore) {
  // Longer than the width at the start of a piece: no shorter piece holds it.
  EXPECT_EQ(WrapAroundCodes("\x1b[38;5;208mab", 4), WrapLine("\x1b[38;5;208mab", 4));
  // A sequence that never ends runs to the end of the line.
  EXPECT_EQ(WrapAroundCodes("abc\x1b[1;2;3", 4), (TStringArr{"abc", "\x1b[1;", "2;3"}));
  // A pipe with one character left is no code; a lone trailing ESC is.
  EXPECT_EQ(WrapAroundCodes("abc|1", 4), WrapLine("abc|1", 4));
  EXPECT_EQ(WrapAroundCodes("abcd\x1b", 4), WrapLine("abcd\x1b", 4));
  EXPECT_EQ(WrapAroundCodes("", 4), TStringArr{""});
  EXPECT_THROW(WrapAroundCodes("|14", 0), Error);
}

}  // namespace
}  // namespace quillpost
