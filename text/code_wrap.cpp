#include "text/code_wrap.h"

#include <vector>

#include "text/display.h"

namespace quillpost {

namespace {

struct TCodeSpan {
  std::size_t Begin;
  std::size_t End;  // one past the last byte
};

// The codes of several bytes, found from the start of the line exactly as
// StripDisplayCodes finds them.
std::vector<TCodeSpan> LongCodes(std::string_view line) {
  std::vector<TCodeSpan> spans;
  std::size_t i = 0;
  while (i < line.size()) {
    const std::size_t length = DisplayCodeLength(line, i);
    if (length > 1) spans.push_back(TCodeSpan{i, i + length});
    i += length == 0 ? 1 : length;
  }
  return spans;
}

// Where a piece that starts at `begin` ends when `cut` is its longest end.
std::size_t PieceEnd(const std::vector<TCodeSpan>& spans, std::size_t begin, std::size_t cut) {
  for (const TCodeSpan& span : spans) {
    if (span.Begin >= cut) break;
    if (span.Begin < cut && cut < span.End) return span.Begin > begin ? span.Begin : cut;
  }
  return cut;
}

}  // namespace

TStringArr WrapAroundCodes(std::string_view line, std::int32_t width) {
  const std::vector<TCodeSpan> spans = width < 1 ? std::vector<TCodeSpan>() : LongCodes(line);
  if (spans.empty()) return WrapLine(line, width);
  const auto step = static_cast<std::size_t>(width);
  TStringArr pieces;
  std::size_t begin = 0;
  while (begin < line.size()) {
    const std::size_t cut = begin + step;
    const std::size_t end = cut >= line.size() ? line.size() : PieceEnd(spans, begin, cut);
    pieces.emplace_back(line.substr(begin, end - begin));
    begin = end;
  }
  return pieces;
}

}  // namespace quillpost
