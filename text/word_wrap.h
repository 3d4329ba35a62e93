// SPDX-License-Identifier: MIT

// Word wrapping for a bulletin's text lines (a theme's Wrap=Words): a line
// is broken at the last blank that lets the piece fit the report area's
// width as the caller sees it, where display codes take no columns and are
// never cut. The blanks at a break are dropped; a line's leading indent
// stays on its first piece only; a word longer than the width is cut after
// the width's last column (the codes right after it staying on the piece).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/lines.h"

namespace quillpost {

// Bytes [Begin, End) of the line.
struct TPiece {
  std::size_t Begin = 0;
  std::size_t End = 0;
};

// How far the cutting of one line has got. The line is read once from its
// start, whatever its length: a long line of many pieces costs one pass.
struct TWordScan {
  bool Done = false;
  std::size_t Begin = 0;    // where the next piece starts
  std::size_t Scanned = 0;  // the bytes read past Begin end here
  std::size_t Columns = 0;  // the columns of [Begin, Scanned)
  bool HasText = false;     // whether [Begin, Scanned) shows a non-blank
};

// The line's next piece, false when it has none left. An empty line gives
// one empty piece. `width` is at least 1.
bool NextWordPiece(std::string_view line, std::size_t width, TWordScan& scan, TPiece& piece);

// The pieces as strings. Raises "Text area width is too small." for a
// width below 1, as WrapLine does.
TStringArr WrapWords(std::string_view line, std::int32_t width);

}  // namespace quillpost
