// SPDX-License-Identifier: MIT

#include "config/variants.h"

#include "base/error.h"
#include "platform/platform.h"
#include "text/sauce.h"
#include "text/strings.h"

namespace quillpost {

namespace {

// Where ".blank" first appears in the name in any letter case, or npos.
std::size_t FindBlankMarker(std::string_view fileName, std::string_view marker) {
  for (std::size_t at = 0; at + marker.size() <= fileName.size(); ++at) {
    if (EqualIgnoringAsciiCase(fileName.substr(at, marker.size()), marker)) return at;
  }
  return std::string_view::npos;
}

constexpr std::string_view kMarker = ".blank";

std::string TemplateTail(std::string_view fileName, std::string_view noun) {
  const std::size_t found = FindBlankMarker(fileName, kMarker);
  if (found == std::string_view::npos) {
    Raise(std::string(noun) + " template name must contain \".blank\": " + std::string(fileName));
  }
  const std::string_view tail = fileName.substr(found + kMarker.size());
  if (tail.empty() || tail.front() != '.') {
    Raise(std::string(noun) + " template name has no extension: " + std::string(fileName));
  }
  return std::string(tail);
}

}  // namespace

std::string BlankTail(std::string_view fileName) { return TemplateTail(fileName, "Blank"); }

std::string IndexTemplateTail(std::string_view fileName) { return TemplateTail(fileName, "Index"); }

std::string IndexScreenName(std::string_view templateName) {
  const std::size_t found = FindBlankMarker(templateName, kMarker);
  std::string name(templateName);
  if (found != std::string_view::npos) name.erase(found, kMarker.size());
  return name;
}

std::string IndexScreenPath(const TVariant& index) {
  return index.Dir + IndexScreenName(platform::FileNameOf(index.BlankPath));
}

std::int32_t TailWidth(std::string_view tail) {
  const std::string_view head = tail.substr(0, 6);
  if (head == ".c132.") return 132;
  if (head == ".c160.") return 160;
  return 80;
}

std::size_t VariantIndex(std::int32_t width, bool ascii) {
  for (std::size_t k = 0; k < kVariantCount; ++k) {
    if (TailWidth(VariantTails[k]) == width && IsAsciiTail(VariantTails[k]) == ascii) return k;
  }
  Raise("No template variant is " + DecimalText(width) + " columns wide.");
}

bool AsksForSideArt(std::string_view trailer) {
  const std::string_view block = CommentBlock(trailer);
  constexpr std::size_t kLine = 64;
  for (std::size_t at = 5; at + kLine <= block.size(); at += kLine) {
    if (TrimSpaces(block.substr(at, kLine)) == kSideArtMark) return true;
  }
  return false;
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
