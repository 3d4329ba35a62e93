// SPDX-License-Identifier: MIT

// A virtual screen for ANSI art: cells holding a CP437 byte and a colour
// attribute, and the player that draws a file's bytes onto it the way BBS
// terminals and the art scene's viewers do.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace quillpost {

// Attribute bits as in text-mode video memory: foreground in bits 0-3
// (bit 3 is bold, the bright half), background in bits 4-6, bit 7 blink
// (a bright background when iCE colours are on).
constexpr std::uint8_t kDefaultAttribute = 0x07;
constexpr std::uint8_t kBoldBit = 0x08;
constexpr std::uint8_t kBlinkBit = 0x80;

struct TCell {
  std::uint8_t Glyph = ' ';
  std::uint8_t Attribute = kDefaultAttribute;
};

using TRow = std::vector<TCell>;

struct TScreen {
  std::int32_t Width = 80;
  std::vector<TRow> Rows;  // every row has Width cells; as many rows as drawn on
};

struct TCursor {
  std::int32_t Row = 0;  // counted from 0
  std::int32_t Column = 0;
};

// The player's whole state, so that a file can be fed a piece at a time.
struct TPlayer {
  TScreen Screen;
  TCursor Cursor;
  TCursor Saved;
  std::uint8_t Attribute = kDefaultAttribute;
  bool Reverse = false;
  bool Wrapped = false;  // set when writing the last column moved the cursor on
  bool Stopped = false;  // the 0x1A end-of-file byte was reached
};

TPlayer StartPlayer(std::int32_t width);

// Draws the bytes: glyphs at the cursor (writing the last column moves the
// cursor at once to the start of the next row), CR to column 1, LF to the
// start of the next row, TAB 8 columns on, ESC [ sequences for cursor
// position and movement (H f A B C D), save and restore (s u), erase (J K)
// and colours (m); other sequences are skipped. Nothing is drawn after 0x1A.
void Play(TPlayer& player, std::string_view bytes);

// A blank row of the screen's width.
TRow BlankRow(std::int32_t width);

// True for a cell that shows nothing: a blank on a black background.
bool IsBlankCell(const TCell& cell);

}  // namespace quillpost
