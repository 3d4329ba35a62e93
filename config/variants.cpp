#include "config/variants.h"

#include "base/error.h"
#include "text/strings.h"

namespace quillpost {

std::string BlankTail(std::string_view fileName) {
  constexpr std::string_view kMarker = ".blank";
  const std::size_t found = LowerAscii(fileName).find(kMarker);
  const std::string name(fileName);
  if (found == std::string::npos) Raise("Blank template name must contain \".blank\": " + name);
  std::string tail = name.substr(found + kMarker.size());
  if (tail.empty() || tail.front() != '.') Raise("Blank template name has no extension: " + name);
  return tail;
}

std::int32_t TailWidth(std::string_view tail) {
  const std::string_view head = tail.substr(0, 6);
  if (head == ".c132.") return 132;
  if (head == ".c160.") return 160;
  return 80;
}

bool IsAsciiTail(std::string_view tail) {
  constexpr std::string_view kAscii = ".asc";
  return tail.size() >= kAscii.size() && tail.substr(tail.size() - kAscii.size()) == kAscii;
}

bool HasReportRows(const TVariant& variant) {
  // Compared, not subtracted: Bottom - Top overflows for a far negative Bottom.
  return variant.Top >= 1 && variant.Top <= variant.Bottom;
}

}  // namespace quillpost
