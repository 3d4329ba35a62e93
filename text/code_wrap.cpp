// SPDX-License-Identifier: MIT

#include "text/code_wrap.h"

#include "text/display.h"

namespace quillpost {

std::size_t PieceEnd(std::string_view line, TCodeScan& scan, std::size_t begin, std::size_t width) {
  const std::size_t cut = begin + width;
  if (cut >= line.size()) return line.size();
  while (scan.Pos < cut) {
    const std::size_t length = DisplayCodeLength(line, scan.Pos);
    if (length > 1) {
      scan.CodeBegin = scan.Pos;
      scan.CodeEnd = scan.Pos + length;
    }
    scan.Pos += length == 0 ? 1 : length;
  }
  // Text and control bytes are one byte each: the scan stops past the cut
  // only inside a code of several bytes, the last one found.
  if (scan.Pos > cut && scan.CodeBegin > begin) return scan.CodeBegin;
  return cut;
}

TStringArr WrapAroundCodes(std::string_view line, std::int32_t width) {
  if (width < 1 || line.empty()) return WrapLine(line, width);
  const auto step = static_cast<std::size_t>(width);
  TStringArr pieces;
  TCodeScan scan;
  for (std::size_t begin = 0; begin < line.size();) {
    const std::size_t end = PieceEnd(line, scan, begin, step);
    pieces.emplace_back(line.substr(begin, end - begin));
    begin = end;
  }
  return pieces;
}

}  // namespace quillpost
