// SPDX-License-Identifier: MIT

#include "store/naming.h"

#include <cstring>

#include "platform/platform.h"
#include "store/listing.h"
#include "text/strings.h"

namespace quillpost {

void AppendDecimal(std::string& out, std::uint32_t value) {
  char digits[10];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) out.push_back(digits[--count]);
}

std::size_t DecimalDigits(std::int32_t n) { return n < 10 ? 1u : n < 100 ? 2u : 3u; }

std::string BulletinName(std::int32_t n, std::string_view tail) {
  std::string name;
  AppendBulletinName(name, n, tail);
  return name;
}

void AppendBulletinName(std::string& out, std::int32_t n, std::string_view tail) {
  out.append(kBulletinPrefix);
  AppendDecimal(out, static_cast<std::uint32_t>(n));
  out.append(tail);
}

std::string BulletinFileName(const std::string& dir, std::int32_t n, std::string_view tail) {
  return platform::JoinPath(dir, BulletinName(n, tail));
}

// What the wildcard "bullet<N>.*" matches on Windows, for exactly one N.
std::int32_t BulletinNumberOf(std::string_view name) {
  constexpr std::size_t kSize = kBulletinPrefix.size();
  if (name.size() <= kSize) return 0;
  // Every entry of every directory passes through here, so the six letters
  // are compared as one word, each folded with one bit: setting 0x20 (a
  // space's bits) makes the two cases of each letter of the prefix one, and
  // no other byte either of them.
  std::uint64_t head = 0;
  std::uint64_t prefix = 0;
  std::uint64_t fold = 0;
  std::memcpy(&head, name.data(), kSize);
  std::memcpy(&prefix, kBulletinPrefix.data(), kSize);
  std::memcpy(&fold, "      ", kSize);
  if ((head | fold) != prefix) return 0;
  // Up to three digits, the first no zero: numbers from 1000 up are never
  // looked at.
  std::int32_t number = 0;
  std::size_t end = kSize;
  for (; end < name.size() && name[end] >= '0' && name[end] <= '9'; ++end) {
    if (end == kSize + 3 || (number == 0 && name[end] == '0')) return 0;
    number = number * 10 + (name[end] - '0');
  }
  if (end == kSize || (end < name.size() && name[end] != '.')) return 0;
  return number;
}

std::string Renumbered(std::string_view name, std::int32_t from, std::int32_t to) {
  const std::size_t head = kBulletinPrefix.size();
  std::string renumbered(name.substr(0, head));
  AppendDecimal(renumbered, static_cast<std::uint32_t>(to));
  return renumbered.append(name.substr(head + DecimalDigits(from)));
}

bool IsOwnFileOf(std::string_view name, std::int32_t k, std::string_view tail) {
  const std::size_t head = kBulletinPrefix.size() + DecimalDigits(k);
  return name.size() >= head && EqualIgnoringAsciiCase(name.substr(head), tail);
}

std::vector<std::string> OwnFilesIn(const TDirListing& listing, std::int32_t n,
                                    std::string_view tail) {
  std::vector<std::string> names;
  for (const std::string_view name : NamesOf(listing, n)) {
    if (IsOwnFileOf(name, n, tail)) names.emplace_back(name);
  }
  return names;
}

std::vector<std::string> OwnFilesOf(const TStore& store, const TVariant& variant, std::int32_t n) {
  return OwnFilesIn(ListingOf(store, variant.Dir), n, variant.Tail);
}

std::optional<std::string> KeptTextName(const TDirListing& listing, std::int32_t k) {
  for (const std::string_view name : NamesOf(listing, k)) {
    if (IsOwnFileOf(name, k, kKeptTextTail)) return std::string(name);
  }
  return std::nullopt;
}

std::string TemporaryName(std::string_view name) {
  std::string temporary(kTemporaryPrefix);
  return temporary.append(name);
}

bool HasTemporaryPrefix(std::string_view name) { return name.starts_with(kTemporaryPrefix); }

std::string_view WithoutTemporaryPrefix(std::string_view name) {
  if (HasTemporaryPrefix(name)) name.remove_prefix(kTemporaryPrefix.size());
  return name;
}

}  // namespace quillpost
