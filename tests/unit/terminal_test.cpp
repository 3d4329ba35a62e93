// SPDX-License-Identifier: MIT

// A screen row as the lines preview and show write: runs of one colour each,
// in the sixteen SGR colours, up to the last cell that shows something.
#include "art/terminal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillpost {
namespace {

TRow RowOf(const std::string& glyphs, const std::vector<std::uint8_t>& attributes,
           std::int32_t width = 10) {
  TRow row = BlankRow(width);
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    row[i] = TCell{static_cast<std::uint8_t>(glyphs[i]), attributes[i]};
  }
  return row;
}

std::string Joined(const std::vector<TGlyphRun>& runs) {
  std::string line;
  for (const TGlyphRun& run : runs) line += run.Colour + "[" + run.Glyphs + "]";
  return line;
}

TEST(Terminal, RunsOfOneColourInTheSixteenColours) {
  const struct {
    std::string Glyphs;
    std::vector<std::uint8_t> Attributes;
    bool Ice;
    std::string Expected;
  } cases[] = {
      {"ab", {0x07, 0x07}, false, "\x1b[0;37;40m[ab]"},
      {"ab", {0x0E, 0x1C}, false, "\x1b[0;93;40m[a]\x1b[0;91;44m[b]"},  // bright: the 90s
      {"a", {0x43}, false, "\x1b[0;36;41m[a]"},    // video memory's BGR order, SGR's RGB
      {"a", {0x87}, false, "\x1b[0;37;40;5m[a]"},  // the blink bit blinks
      {"a", {0x87}, true, "\x1b[0;37;100m[a]"},    // or, with iCE colours, is a bright background
      {"a  ", {0x07, 0x07, 0x0F}, false, "\x1b[0;37;40m[a]"},           // trailing blanks left out
      {"a ", {0x07, 0x10}, false, "\x1b[0;37;40m[a]\x1b[0;30;44m[ ]"},  // unless coloured
      {"   ", {0x07, 0x07, 0x07}, false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Joined(TerminalRuns(RowOf(c.Glyphs, c.Attributes), c.Ice, true)), c.Expected)
        << c.Glyphs;
  }
}

TEST(Terminal, PlainRowsAreTheGlyphsAlone) {
  const TRow row = RowOf("ab c ", {0x0E, 0x1C, 0x10, 0x07, 0x40});
  EXPECT_EQ(Joined(TerminalRuns(row, false, false)), "[ab c]");
}

}  // namespace
}  // namespace quillpost
