// SPDX-License-Identifier: MIT

#include "text/display.h"

#include <algorithm>
#include <cstdint>

#include "text/strings.h"

namespace quillpost {

namespace {

constexpr char kEsc = 27;

bool IsSequenceFinal(char c) {
  return c == '@' || (c >= 'A' && c <= 'Z') || c == '\\' || (c >= 'a' && c <= 'z');
}

bool IsPipeCode(char first, char second) {
  const bool firstOk = (first >= '0' && first <= '9') || (first >= 'A' && first <= 'F');
  const bool secondOk = (second >= '0' && second <= '9') || (second >= 'A' && second <= 'Z');
  return firstOk && secondOk;
}

bool IsControlByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 1 && b <= 31;
}

// ESC, the other control bytes and the pipe: the only bytes a code can
// start with.
bool MayStartCode(char c) { return c == '|' || IsControlByte(c); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsCursorParameterByte(char c) {
  return c == ' ' || c == '"' || c == '.' || IsDigit(c) || c == ':' || c == ';' || c == '?';
}

bool IsCursorFinal(char c) { return c == 'H' || c == 'd' || c == 'f'; }

}  // namespace

std::size_t DisplayCodeLength(std::string_view line, std::size_t pos) {
  const char c = line[pos];
  if (c == kEsc) {
    if (pos + 1 < line.size() && line[pos + 1] == '[') {
      std::size_t end = pos + 2;
      while (end < line.size() && !IsSequenceFinal(line[end])) ++end;
      return std::min(end + 1, line.size()) - pos;  // the final byte, when there is one
    }
    return std::min<std::size_t>(2, line.size() - pos);  // a lone trailing ESC just goes
  }
  if (c == '|' && pos + 2 < line.size() && IsPipeCode(line[pos + 1], line[pos + 2])) return 3;
  return IsControlByte(c) ? 1 : 0;
}

std::string StripDisplayCodes(std::string_view line) {
  std::string visible;
  StripDisplayCodesInto(visible, line);
  return visible;
}

void StripDisplayCodesInto(std::string& visible, std::string_view line) {
  visible.clear();
  visible.reserve(line.size());
  std::size_t i = 0;
  while (i < line.size()) {
    // The bytes up to the next one that may start a code, most of a row,
    // are copied in one go: list strips a row of every bulletin.
    std::size_t next = i;
    while (next < line.size() && !MayStartCode(line[next])) ++next;
    visible.append(line.substr(i, next - i));
    if (next == line.size()) break;
    const std::size_t code = DisplayCodeLength(line, next);
    if (code == 0) {
      visible.push_back(line[next]);
      i = next + 1;
    } else {
      i = next + code;
    }
  }
}

std::string ShiftCursorRow(std::string_view line, std::int32_t offset) {
  const std::string unchanged(line);
  if (offset == 0 || line.size() < 4 || line[0] != kEsc || line[1] != '[') return unchanged;
  std::size_t i = 2;
  std::int64_t row = 0;
  while (i < line.size() && IsDigit(line[i])) {
    row = row * 10 + (line[i] - '0');
    if (row > INT32_MAX) return unchanged;
    ++i;
  }
  if (i == 2) return unchanged;
  std::size_t j = i;
  if (j < line.size() && line[j] == ';') {
    while (j < line.size() && IsCursorParameterByte(line[j])) ++j;
  }
  if (j >= line.size() || !IsCursorFinal(line[j])) return unchanged;
  std::string shifted = "\x1b[";
  shifted += DecimalText(row + offset);
  shifted.append(line.substr(i));
  return shifted;
}

}  // namespace quillpost
