// SPDX-License-Identifier: MIT

#include "text/strings.h"

namespace quillpost {

std::string BytesToString(const TByteArray& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

TByteArray StringToBytes(std::string_view text) { return TByteArray(text.begin(), text.end()); }

std::string TrimSpaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string();
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

void TrimSpacesInPlace(std::string& text) {
  const std::size_t last = text.find_last_not_of(' ');
  text.erase(last == std::string::npos ? 0 : last + 1);
  text.erase(0, text.find_first_not_of(' '));
}

std::string LowerAscii(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

namespace {

unsigned char FoldAscii(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

}  // namespace

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

std::uint64_t HashIgnoringAsciiCase(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (char c : text) {
    hash ^= FoldAscii(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

std::string DecimalText(std::int64_t value) { return std::to_string(value); }

namespace {

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Consumes a base prefix at pos and returns the base it announces.
int ReadBase(std::string_view text, std::size_t& pos) {
  auto at = [&](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
  char c = at(pos);
  if (c == '$') {
    ++pos;
    return 16;
  }
  if (c == '&') {
    ++pos;
    return 8;
  }
  if (c == '%') {
    ++pos;
    return 2;
  }
  if (c == 'x' || c == 'X') {
    ++pos;
    return 16;
  }
  if (c == '0' && (at(pos + 1) == 'x' || at(pos + 1) == 'X')) {
    pos += 2;
    return 16;
  }
  return 10;
}

}  // namespace

std::optional<std::int32_t> StrictToInt(std::string_view text) {
  constexpr std::size_t kMaxLength = 255;
  if (text.empty() || text.size() > kMaxLength) return std::nullopt;
  std::size_t pos = 0;
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  const int base = ReadBase(text, pos);
  if (pos >= text.size()) return std::nullopt;
  // The magnitude may reach 2^31 for the most negative value.
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;
  std::int64_t magnitude = 0;
  for (; pos < text.size(); ++pos) {
    const int digit = DigitValue(text[pos]);
    if (digit < 0 || digit >= base) return std::nullopt;
    magnitude = magnitude * base + digit;
    if (magnitude > kLimit) return std::nullopt;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace quillpost
