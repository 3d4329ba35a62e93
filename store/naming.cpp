// SPDX-License-Identifier: MIT

#include "store/naming.h"

#include "platform/platform.h"
#include "store/store.h"
#include "text/strings.h"

namespace quillpost {

// Built in a single allocation: list and delete name thousands of files in
// a run.
std::string BulletinName(std::int32_t n, std::string_view tail) {
  const std::string number = DecimalText(n);
  std::string name;
  name.reserve(6 + number.size() + tail.size());
  name.append("bullet").append(number).append(tail);
  return name;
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
  // Folded in place: every entry of every directory passes through here.
  for (std::size_t i = 0; i < kPrefix.size(); ++i) {
    const char c = name[i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != kPrefix[i]) return 0;
  }
  std::size_t end = kPrefix.size();
  while (end < name.size() && name[end] >= '0' && name[end] <= '9') ++end;
  const std::string_view digits = name.substr(kPrefix.size(), end - kPrefix.size());
  // Up to three digits: numbers from 1000 up are never looked at.
  if (digits.empty() || digits.size() > 3 || digits.front() == '0') return 0;
  if (end < name.size() && name[end] != '.') return 0;
  std::int32_t number = 0;
  for (char digit : digits) number = number * 10 + (digit - '0');
  return number;
}

}  // namespace quillpost
