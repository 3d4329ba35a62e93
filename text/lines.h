// SPDX-License-Identifier: MIT

// Lines of text files, templates and bulletins. Splitting accepts LF and
// CR LF; joining always writes CR LF, and whether the text ended with a line
// break travels along in TrailingNewline.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"

namespace quillpost {

using TStringArr = std::vector<std::string>;

struct TLines {
  TStringArr Lines;
  bool TrailingNewline = false;  // the text's last byte was LF
};

TLines SplitLines(const TByteArray& bytes);

// The line that starts at `start`, cut as SplitLines cuts it: up to the next
// LF or the end, one CR before that dropped. `start` moves past the LF (to
// the end when there is none). For a caller that looks at a few lines of a
// text without building all of them.
std::string_view CutLine(std::string_view text, std::size_t& start);
TByteArray JoinLines(const TLines& lines);

// Cuts a line into pieces of exactly `width` bytes, the last holding the
// rest; an empty line gives one empty piece. Raises for a width below 1.
// The plain cut that the self-test checks: a bulletin's lines are cut by
// the renderer at PieceEnd (code_wrap.h), which never cuts a display code
// and gives these same pieces for a line without one.
TStringArr WrapLine(std::string_view line, std::int32_t width);

}  // namespace quillpost
