// SPDX-License-Identifier: MIT

// Hard wrapping for text that goes onto a BBS screen: a pipe code or an ANSI
// sequence cut in two shows as stray characters, so a piece never ends
// inside one.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/lines.h"

namespace quillpost {

// Where the codes of one line have been found so far, so that a line is cut
// into pieces in one pass from its start: codes are found left to right, as
// StripDisplayCodes finds them.
struct TCodeScan {
  std::size_t Pos = 0;        // the codes before this position are known
  std::size_t CodeBegin = 0;  // the last code of several bytes found
  std::size_t CodeEnd = 0;
};

// The end of the piece that starts at `begin` (`begin` + `width` at most): a
// piece that would end inside a display code ends before it. A code longer
// than the width at the start of a piece is still cut after `width` bytes,
// since no shorter piece could hold it. Pieces are asked for in order.
std::size_t PieceEnd(std::string_view line, TCodeScan& scan, std::size_t begin, std::size_t width);

// WrapLine's pieces, cut at PieceEnd: lines where no cut falls inside a code
// give exactly WrapLine's pieces. Raises for a width below 1 as WrapLine does.
TStringArr WrapAroundCodes(std::string_view line, std::int32_t width);

}  // namespace quillpost
