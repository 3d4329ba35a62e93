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
  bool Wrapped = false;          // set when writing the last column moved the cursor on
  bool Stopped = false;          // the 0x1A end-of-file byte was reached
  bool Ice = false;              // a bright background is the blink bit, not lost
  bool TrueColour = false;       // the current colours came from 24-bit (or 256) colour
  std::int32_t MappedCells = 0;  // cells drawn in such colours, mapped to the 16
  bool Cut = false;              // something was drawn or moved past kMaxScreenRows
  // A glyph drawn straight after one that wrapped, with no line break or
  // cursor move between: rows that rely on the screen's width to end.
  bool RanOn = false;
  bool AtWrap = false;  // the last thing drawn wrapped, and nothing moved the cursor since
  // The furthest column (from 1) that a cursor position or a move right
  // asked for, whatever the screen's edge made of it.
  std::int32_t FurthestMove = 0;
  std::int32_t FurthestPosition = 0;  // the same for ESC [ H alone, which the edge clamps
  // Mystic's pipe colour codes |00..|23 as the colours Mystic sends in their
  // place when it shows a display file; off, they are text like any other.
  // |00..|15 set the foreground on black, |16..|23 the background.
  bool PipeColours = false;
};

// Rows past this bound are not kept: a bound for hostile cursor moves.
inline constexpr std::int32_t kMaxScreenRows = 10000;

// ANSI colour numbers (30-37, 40-47) give the red, green and blue bits in
// the opposite order from video memory's; swapping them is its own
// inverse, so this one table turns either order into the other.
std::uint8_t OtherColourOrder(std::int32_t colour);

TPlayer StartPlayer(std::int32_t width);

// Draws the bytes: glyphs at the cursor (writing the last column moves the
// cursor at once to the start of the next row), CR to column 1, LF to the
// start of the next row, TAB 8 columns on, ESC [ sequences for cursor
// position and movement (H f A B C D; C past the last column goes on at the
// start of the next row, as ansilove draws it), save and restore (s u),
// erase (J K) and colours (m, with 24-bit and 256 colours and PabloDraw's
// ESC [ 1;R;G;B t mapped to the nearest of the 16); other sequences, and
// operating-system commands (ESC ] up to BEL or ESC \), are skipped.
// Nothing is drawn after 0x1A. With PipeColours, |00..|23 change the
// colours as ESC [ m would.
void Play(TPlayer& player, std::string_view bytes);

// A blank row of the screen's width.
TRow BlankRow(std::int32_t width);

// True for a cell that shows nothing: a blank on a black background.
bool IsBlankCell(const TCell& cell);

}  // namespace quillpost
