// SPDX-License-Identifier: MIT

#include "text/lines.h"

#include "base/error.h"

namespace quillpost {

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';

}  // namespace

std::string_view CutLine(std::string_view text, std::size_t& start) {
  const std::size_t lf = text.find(kLf, start);
  const std::size_t end = lf == std::string_view::npos ? text.size() : lf;
  std::string_view line = text.substr(start, end - start);
  if (!line.empty() && line.back() == kCr) line.remove_suffix(1);
  start = lf == std::string_view::npos ? text.size() : lf + 1;
  return line;
}

TLines SplitLines(const TByteArray& bytes) {
  TLines result;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::size_t start = 0;
  while (start < text.size()) result.Lines.emplace_back(CutLine(text, start));
  result.TrailingNewline = !text.empty() && text.back() == kLf;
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
    pieces.emplace_back();
    return pieces;
  }
  const auto step = static_cast<std::size_t>(width);
  for (std::size_t pos = 0; pos < line.size(); pos += step) {
    pieces.emplace_back(line.substr(pos, step));
  }
  return pieces;
}

}  // namespace quillpost
