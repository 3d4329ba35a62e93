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

void AddLine(TStringArr& lines, std::string line);

TLines SplitLines(const TByteArray& bytes);
TByteArray JoinLines(const TLines& lines);

// Cuts a line into pieces of exactly `width` bytes, the last holding the
// rest; an empty line gives one empty piece. Raises for a width below 1.
TStringArr WrapLine(std::string_view line, std::int32_t width);

}  // namespace quillpost
