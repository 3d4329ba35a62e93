#include "text/lines.h"

#include "text/error.h"

namespace quillpost {

std::string BytesToString(const TByteArray& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

TByteArray StringToBytes(std::string_view text) { return TByteArray(text.begin(), text.end()); }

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

std::string TrimSpaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string();
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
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

bool NextLine(std::string_view& rest, std::string_view& line) {
  if (rest.empty()) return false;
  const std::size_t lf = rest.find(kLf);
  if (lf == std::string_view::npos) {
    line = DropOneTrailingCr(rest);
    rest = std::string_view();
  } else {
    line = DropOneTrailingCr(rest.substr(0, lf));
    rest.remove_prefix(lf + 1);
  }
  return true;
}

}  // namespace quillpost
