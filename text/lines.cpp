#include "text/lines.h"

#include "base/error.h"

namespace quillpost {

void AddLine(TStringArr& lines, std::string line) { lines.push_back(std::move(line)); }

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';

std::string_view DropOneTrailingCr(std::string_view line) {
  if (!line.empty() && line.back() == kCr) line.remove_suffix(1);
  return line;
}

}  // namespace

TLines SplitLines(const TByteArray& bytes) {
  TLines result;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t lf = text.find(kLf, start);
    if (lf == std::string_view::npos) break;
    AddLine(result.Lines, std::string(DropOneTrailingCr(text.substr(start, lf - start))));
    start = lf + 1;
    if (start == text.size()) result.TrailingNewline = true;
  }
  if (start < text.size()) {
    AddLine(result.Lines, std::string(DropOneTrailingCr(text.substr(start))));
  }
  return result;
}

TByteArray JoinLines(const TLines& lines) {
  std::size_t size = 0;
  for (const std::string& line : lines.Lines) size += line.size() + 2;
  TByteArray result;
  result.reserve(size);
  for (const std::string& line : lines.Lines) {
    result.insert(result.end(), line.begin(), line.end());
    result.push_back(static_cast<std::uint8_t>(kCr));
    result.push_back(static_cast<std::uint8_t>(kLf));
  }
  if (!lines.TrailingNewline && result.size() >= 2) result.resize(result.size() - 2);
  return result;
}

TStringArr WrapLine(std::string_view line, std::int32_t width) {
  if (width < 1) Raise("Text area width is too small.");
  TStringArr pieces;
  if (line.empty()) {
    AddLine(pieces, std::string());
    return pieces;
  }
  const auto step = static_cast<std::size_t>(width);
  for (std::size_t pos = 0; pos < line.size(); pos += step) {
    AddLine(pieces, std::string(line.substr(pos, step)));
  }
  return pieces;
}

}  // namespace quillpost
