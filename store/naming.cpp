#include "store/naming.h"

#include "platform/platform.h"
#include "text/strings.h"

namespace quillpost {

std::string BulletinName(std::int32_t n, std::string_view tail) {
  return "bullet" + DecimalText(n) + std::string(tail);
}

std::string BulletinFileName(const std::string& dir, std::int32_t n, const std::string& tail) {
  return platform::IncludeTrailingDelimiter(dir) + BulletinName(n, tail);
}

// "bullet" in any letter case, the number without leading zeros, then the
// end of the name or a dot: what the wildcard "bullet<N>.*" matches on
// Windows, for exactly one N.
std::int32_t BulletinNumberOf(std::string_view name) {
  constexpr std::string_view kPrefix = "bullet";
  if (name.size() <= kPrefix.size() || LowerAscii(name.substr(0, kPrefix.size())) != kPrefix) {
    return 0;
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
