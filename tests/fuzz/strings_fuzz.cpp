// SPDX-License-Identifier: MIT

// The strict integer conversion and ParseCorner against a second, simpler
// reading of their rules.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "check.h"
#include "config/loader.h"
#include "text/strings.h"

namespace quillpost {
namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Blanks or tabs, a sign, a base prefix, digits of the base and nothing else;
// std::from_chars on an unsigned type reads the digits (it takes no sign and
// no prefix, and refuses a value too large for 64 bits).
std::optional<std::int32_t> ReferenceToInt(std::string_view text) {
  if (text.empty() || text.size() > 255) return std::nullopt;
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return std::nullopt;
  std::string_view rest = text.substr(start);
  bool negative = false;
  if (StartsWith(rest, "+") || StartsWith(rest, "-")) {
    negative = rest[0] == '-';
    rest.remove_prefix(1);
  }
  int base = 10;
  if (StartsWith(rest, "0x") || StartsWith(rest, "0X")) {
    base = 16;
    rest.remove_prefix(2);
  } else if (StartsWith(rest, "$") || StartsWith(rest, "x") || StartsWith(rest, "X")) {
    base = 16;
    rest.remove_prefix(1);
  } else if (StartsWith(rest, "&")) {
    base = 8;
    rest.remove_prefix(1);
  } else if (StartsWith(rest, "%")) {
    base = 2;
    rest.remove_prefix(1);
  }
  if (rest.empty()) return std::nullopt;
  std::uint64_t magnitude = 0;
  const auto parsed = std::from_chars(rest.data(), rest.data() + rest.size(), magnitude, base);
  if (parsed.ec != std::errc() || parsed.ptr != rest.data() + rest.size()) return std::nullopt;
  const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
  if (magnitude > limit) return std::nullopt;
  return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude)
                                            : static_cast<std::int64_t>(magnitude));
}

std::string_view ReferenceTrim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::optional<TCorner> ReferenceCorner(std::string_view value) {
  const std::size_t comma = value.find(',');
  if (comma == std::string_view::npos || comma == 0) return std::nullopt;
  const std::string_view rest = value.substr(comma + 1);
  const std::int32_t x = ReferenceToInt(ReferenceTrim(value.substr(0, comma))).value_or(-1);
  const std::int32_t y = ReferenceToInt(ReferenceTrim(rest.substr(0, rest.find(',')))).value_or(-1);
  if (x < 1 || y < 1) return std::nullopt;
  return TCorner{x, y};
}

}  // namespace
}  // namespace quillpost

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillpost;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  FUZZ_CHECK(StrictToInt(text) == ReferenceToInt(text));

  const std::optional<TCorner> corner = ParseCorner(text);
  const std::optional<TCorner> expected = ReferenceCorner(text);
  FUZZ_CHECK(corner.has_value() == expected.has_value());
  if (corner) FUZZ_CHECK(corner->X == expected->X && corner->Y == expected->Y);
  return 0;
}
