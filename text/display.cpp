#include "text/display.h"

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

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsCursorParameterByte(char c) {
  return c == ' ' || c == '"' || c == '.' || IsDigit(c) || c == ':' || c == ';' || c == '?';
}

bool IsCursorFinal(char c) { return c == 'H' || c == 'd' || c == 'f'; }

}  // namespace

std::string StripDisplayCodes(std::string_view line) {
  std::string visible;
  visible.reserve(line.size());
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == kEsc) {
      if (i + 1 < line.size() && line[i + 1] == '[') {
        i += 2;
        while (i < line.size() && !IsSequenceFinal(line[i])) ++i;
        ++i;  // the final byte; past the end when the sequence never ends
      } else {
        i += 2;  // ESC and the byte after it; a lone trailing ESC just goes
      }
    } else if (c == '|' && i + 2 < line.size() && IsPipeCode(line[i + 1], line[i + 2])) {
      i += 3;
    } else if (IsControlByte(c)) {
      ++i;
    } else {
      visible.push_back(c);
      ++i;
    }
  }
  return visible;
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
