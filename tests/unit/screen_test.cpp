// SPDX-License-Identifier: MIT

// The virtual screen that art files are played on: what each control byte
// and sequence does to the cursor and the cells.
#include "art/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/art.h"
#include "text/sauce.h"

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
      {"A\x1b[200CB", 10, {"A", "B"}},  // past the last column: on at the next row, as ansilove
      {"A\x1b[8CB", 10, {"A        B"}},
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
      {"A\x1b]0;title\x07"
       "B\x1b]2;x\x1b\\C",
       80,
       {"ABC"}},  // window titles: not drawn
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

// Mystic sends a pipe colour code as a colour; the maker, which plays art
// and not display files, leaves them as text.
TEST(Screen, PipeColoursOnlyWhenAskedFor) {
  const struct {
    std::string Bytes;
    std::vector<std::uint8_t> Attributes;  // of the cells drawn, in order
  } cases[] = {
      {"|14A|01B", {0x0E, 0x01}},
      {"\x1b[44m|12A", {0x0C}},       // a foreground code puts the background back to black
      {"|09|17A|23B", {0x19, 0x79}},  // a background code keeps the foreground
      {"\x1b[5m|20A", {0xC7}},        // and the blink bit, as ESC [ 44 m does
      {"|24A", {7, 7, 7, 7}},         // not a colour: text
      {"|1", {7, 7}},
  };
  for (const auto& c : cases) {
    TPlayer player = StartPlayer(80);
    player.PipeColours = true;
    Play(player, c.Bytes);
    std::vector<std::uint8_t> drawn;
    for (std::size_t i = 0; i < c.Attributes.size(); ++i) {
      drawn.push_back(player.Screen.Rows.at(0)[i].Attribute);
    }
    EXPECT_EQ(drawn, c.Attributes) << c.Bytes;
    EXPECT_EQ(player.Screen.Rows[0][c.Attributes.size()].Glyph, ' ') << c.Bytes;
  }
  EXPECT_EQ(Played("|14A"), Rows{"|14A"});
}

// A display file on a caller's screen: the width is the screen's, whatever
// the record says, and a record that the maker would refuse is no reason
// not to show the file.
TEST(Screen, ADisplayFileOnACallersScreen) {
  TSauce sauce;
  sauce.TInfo1 = 160;
  sauce.TFlags = 1;
  const std::string ice = "|14A\x1a" + WriteSauce(sauce);
  const TArt shown = PlayDisplayFile(ice, 80, true);
  EXPECT_TRUE(shown.IceColours);
  EXPECT_EQ(shown.Screen.Width, 80);
  ASSERT_EQ(shown.Screen.Rows.size(), 1u);
  EXPECT_EQ(shown.Screen.Rows[0][0].Attribute, 0x0E);
  EXPECT_EQ(shown.Screen.Rows[0][0].Glyph, 'A');
  EXPECT_EQ(PlayDisplayFile(ice, 80, false).Screen.Rows[0][0].Glyph, '|');

  std::string odd = "A\x1a" + WriteSauce(TSauce{});
  odd.replace(odd.size() - 128, 7, "SAUCE01");
  EXPECT_FALSE(PlayDisplayFile(odd, 132, true).IceColours);
}

// Colours beyond the 16 are shown in the nearest of them, and counted.
TEST(Screen, TrueAndIndexedColoursMapToTheNearestOfTheSixteen) {
  const struct {
    std::string Bytes;
    bool Ice;
    std::uint8_t Attribute;
    std::int32_t Mapped;
  } cases[] = {
      {"\x1b[38;2;250;90;80mX", false, 0x0C, 1},  // bright red
      {"\x1b[48;2;0;0;160;38;2;250;250;250mX", false, 0x1F, 1},
      {"\x1b[48;2;255;255;85mX", false, 0x77, 1},  // yellow without iCE: grey
      {"\x1b[48;2;255;255;85mX", true, 0xE7, 1},   // with iCE: the blink bit
      {"\x1b[0;40;1;2;3tX", false, 0x07, 0},       // not PabloDraw's form: ignored
      {"\x1b[1;0;170;0t\x1b[0;170;0;0tX", false, 0x42, 1},
      {"\x1b[38;5;9mX", false, 0x0C, 1},            // the 256 colours start with the 16
      {"\x1b[38;5;231mX\x1b[0mY", false, 0x0F, 1},  // a reset ends the mapping
  };
  for (const auto& c : cases) {
    TPlayer player = StartPlayer(80);
    player.Ice = c.Ice;
    Play(player, c.Bytes);
    const TRow& row = player.Screen.Rows.at(0);
    EXPECT_EQ(row[0].Attribute, c.Attribute) << c.Bytes;
    EXPECT_EQ(player.MappedCells, c.Mapped) << c.Bytes;
  }
}

TEST(Screen, RowsPastTheBoundAreCut) {
  TPlayer player = StartPlayer(80);
  Play(player, "\x1b[9999;1HA\r\nB");
  EXPECT_FALSE(player.Cut);
  Play(player, "\r\nC");
  EXPECT_TRUE(player.Cut);
  EXPECT_EQ(player.Screen.Rows.size(), static_cast<std::size_t>(kMaxScreenRows));
  EXPECT_EQ(player.Screen.Rows.back()[0].Glyph, 'C');
}

}  // namespace
}  // namespace quillpost
