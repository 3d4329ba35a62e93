// SPDX-License-Identifier: MIT

#include "store/naming.h"

#include <charconv>
#include <cstring>

#include "platform/platform.h"
#include "store/store.h"
#include "text/strings.h"

namespace quillpost {

std::string BulletinName(std::int32_t n, std::string_view tail) {
  std::string name;
  AppendBulletinName(name, n, tail);
  return name;
}

// The number's digits go in place, with no string of their own: list and
// delete name thousands of files in a run.
void AppendBulletinName(std::string& out, std::int32_t n, std::string_view tail) {
  char digits[16];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, n);
  out.append("bullet", 6).append(digits, end.ptr).append(tail);
}

std::string BulletinFileName(const std::string& dir, std::int32_t n, const std::string& tail) {
  return platform::JoinPath(dir, BulletinName(n, tail));
}

// "bullet" in any letter case, the number without leading zeros, then the
// end of the name or a dot: what the wildcard "bullet<N>.*" matches on
// Windows, for exactly one N.
std::int32_t BulletinNumberOf(std::string_view name) {
  constexpr std::string_view kPrefix = "bullet";
  if (name.size() <= kPrefix.size()) return 0;
  // Every entry of every directory passes through here, so the six letters
  // are compared as one word, each folded with one bit: setting 0x20 (a
  // space's bits) makes the two cases of each letter of the prefix one, and
  // no other byte either of them.
  std::uint64_t head = 0;
  std::uint64_t prefix = 0;
  std::uint64_t fold = 0;
  std::memcpy(&head, name.data(), kPrefix.size());
  std::memcpy(&prefix, kPrefix.data(), kPrefix.size());
  std::memcpy(&fold, "      ", kPrefix.size());
  if ((head | fold) != prefix) return 0;
  // Up to three digits, the first no zero: numbers from 1000 up are never
  // looked at.
  std::int32_t number = 0;
  std::size_t end = kPrefix.size();
  for (; end < name.size() && name[end] >= '0' && name[end] <= '9'; ++end) {
    if (end == kPrefix.size() + 3 || (number == 0 && name[end] == '0')) return 0;
    number = number * 10 + (name[end] - '0');
  }
  if (end == kPrefix.size() || (end < name.size() && name[end] != '.')) return 0;
  return number;
}

std::string Renumbered(std::string_view name, std::int32_t from, std::int32_t to) {
  const std::size_t digits = DecimalText(from).size();
  std::string renumbered(name.substr(0, 6));
  return renumbered.append(DecimalText(to)).append(name.substr(6 + digits));
}

}  // namespace quillpost
