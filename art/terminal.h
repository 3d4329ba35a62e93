// SPDX-License-Identifier: MIT

// A screen's rows as a modern terminal is to draw them: each row on its own
// line, its colours as SGR sequences of the sixteen colours, and nothing
// that moves the cursor, so that the lines can be paged or redirected and
// still show the screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "art/screen.h"

namespace quillpost {

// A run of cells of one colour: the SGR sequence that sets the colour
// (empty when the row is written without colours), then the cells' glyphs
// as CP437 bytes, one per cell.
struct TGlyphRun {
  std::string Colour;
  std::string Glyphs;
};

// What ends a row written with colours: the terminal's own colours again.
inline constexpr std::string_view kColourReset = "\x1b[0m";

// The row's cells up to the last one that shows something (trailing blanks
// are left to the terminal). With `iceColours` the blink bit is a bright
// background, as the art was drawn for; without it the cells blink.
std::vector<TGlyphRun> TerminalRuns(const TRow& row, bool iceColours, bool colours);

}  // namespace quillpost
