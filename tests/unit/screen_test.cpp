// SPDX-License-Identifier: MIT

// The virtual screen that art files are played on: what each control byte
// and sequence does to the cursor and the cells.
#include "art/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillpost {
namespace {

std::vector<std::string> Glyphs(const TScreen& screen) {
  std::vector<std::string> rows;
  for (const TRow& row : screen.Rows) {
    std::string text;
    for (const TCell& cell : row) text += static_cast<char>(cell.Glyph);
    text.erase(text.find_last_not_of(' ') + 1);
    rows.push_back(text);
  }
  return rows;
}

std::vector<std::string> Played(const std::string& bytes, std::int32_t width = 80) {
  TPlayer player = StartPlayer(width);
  Play(player, bytes);
  return Glyphs(player.Screen);
}

using Rows = std::vector<std::string>;

TEST(Screen, ControlBytesAndCursorMoves) {
  const struct {
    std::string Bytes;
    std::int32_t Width;
    Rows Expected;
  } cases[] = {
      {"AB\r\nC", 80, {"AB", "C"}},
      {"AB\nC", 80, {"AB", "C"}},  // LF starts the next row at its first column
      {"AB\rC", 80, {"CB"}},
      {"ABCD", 3, {"ABC", "D"}},          // the last column moves the cursor on at once,
      {"ABC\r\nD", 3, {"ABC", "", "D"}},  // so CR LF after a full row leaves an empty one
      {"\tX", 80, {"        X"}},
      {"A\tX", 80, {"A        X"}},
      {"\x1b[3;2HX", 80, {"", "", " X"}},
      {"\x1b[;5HX\x1b[HY", 80, {"Y   X"}},
      {"\x1b[2fX", 80, {"", "X"}},
      {"AB\r\nCD\x1b[5AE", 80, {"ABE", "CD"}},
      {"A\x1b[2BB", 80, {"A", "", " B"}},
      {"A\x1b[200CB", 10, {"A        B"}},
      {"AB\x1b[9DC", 80, {"CB"}},
      {"AB\x1b[s\r\nCD\x1b[uE", 80, {"ABE", "CD"}},
      {"ABC\x1b[1;2H\x1b[K", 80, {"A"}},
      {"ABC\x1b[1;2H\x1b[1K", 80, {"  C"}},
      {"ABC\r\nDEF\x1b[1;2H\x1b[J", 80, {"A", ""}},
      {"ABC\r\nDEF\x1b[2JX", 80, {"X", ""}},
      {"AB\x1a"
       "CD",
       80,
       {"AB"}},
      {"A\x1b[?7hB\x1b[=1hC\x1bMD\x1b[1;2;3tE", 80, {"ABCDE"}},  // unknown: skipped
      {"\x1b[5;1H\x1b[K", 80, {}},                               // erasing draws no row
  };
  for (const auto& c : cases) EXPECT_EQ(Played(c.Bytes, c.Width), c.Expected) << c.Bytes;
}

TEST(Screen, ColoursBoldBlinkAndReverse) {
  TPlayer player = StartPlayer(80);
  Play(player, "\x1b[1;31;44mX\x1b[0;5;37;40mY\x1b[7mZ\x1b[0m.\x1b[32m\x1b[1m+");
  const TRow& row = player.Screen.Rows.at(0);
  EXPECT_EQ(row[0].Attribute, 0x1C);  // bright red on blue
  EXPECT_EQ(row[1].Attribute, 0x87);  // white, blink bit set
  EXPECT_EQ(row[2].Attribute, 0xF0);  // reversed: black on white, blink kept
  EXPECT_EQ(row[3].Attribute, kDefaultAttribute);
  EXPECT_EQ(row[4].Attribute, 0x0A);  // colours add up across sequences
  EXPECT_TRUE(IsBlankCell(row[5]));
  EXPECT_FALSE(IsBlankCell(TCell{' ', 0x10}));
}

}  // namespace
}  // namespace quillpost
