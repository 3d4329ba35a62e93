// Lines of text files, templates and bulletins. Splitting accepts LF and
// CR LF; joining always writes CR LF, and whether the text ended with a line
// break travels along in TrailingNewline.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/bytes.h"

namespace quillpost {

using TStringArr = std::vector<std::string>;

struct TLines {
  TStringArr Lines;
  bool TrailingNewline = false;  // the text's last byte was LF
};

std::string BytesToString(const TByteArray& bytes);
TByteArray StringToBytes(std::string_view text);

void AddLine(TStringArr& lines, std::string line);

TLines SplitLines(const TByteArray& bytes);
TByteArray JoinLines(const TLines& lines);

// Removes leading and trailing blanks (byte 32) only; tabs count as text.
std::string TrimSpaces(std::string_view text);

// Cuts a line into pieces of exactly `width` bytes, the last holding the
// rest; an empty line gives one empty piece. Raises for a width below 1.
TStringArr WrapLine(std::string_view line, std::int32_t width);

// Takes the next line off the front of `rest`, cut as SplitLines cuts it,
// without copying: for texts whose lines are many and only passed through.
// False when nothing is left.
bool NextLine(std::string_view& rest, std::string_view& line);

}  // namespace quillpost
