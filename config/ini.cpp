// SPDX-License-Identifier: MIT

#include "config/ini.h"

#include <algorithm>

#include "platform/platform.h"
#include "text/bom.h"
#include "text/strings.h"

namespace quillpost {

namespace {

bool IsIniBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// Removes the bytes 0 to 32 from both ends.
std::string_view TrimIniBlanks(std::string_view text) {
  while (!text.empty() && IsIniBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsIniBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view StripOuterQuotes(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

std::string Utf16Text(const TByteArray& content, bool bigEndian) {
  std::u16string units;
  units.reserve(content.size() / 2);
  for (std::size_t i = 2; i + 1 < content.size(); i += 2) {
    const auto first = static_cast<char16_t>(content[i]);
    const auto second = static_cast<char16_t>(content[i + 1]);
    units.push_back(bigEndian ? static_cast<char16_t>(first << 8 | second)
                              : static_cast<char16_t>(second << 8 | first));
  }
  return platform::NarrowFromUtf16(units);
}

// The content as 8-bit text, without a byte-order mark: a view of the
// content itself, or of `converted` when it was UTF-16.
std::string_view IniText(const TByteArray& content, std::string& converted) {
  const auto startsWith = [&](std::initializer_list<std::uint8_t> mark) {
    return content.size() >= mark.size() && std::equal(mark.begin(), mark.end(), content.begin());
  };
  if (startsWith({0xFF, 0xFE}) || startsWith({0xFE, 0xFF})) {
    converted = Utf16Text(content, content[0] == 0xFE);
    return converted;
  }
  return WithoutUtf8Bom(
      std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
}

// Where the line that starts at `start` ends: at the next CR or LF, or at
// the end. `cr` and `lf` hold the first of each found so far, and each is
// looked for again only once the lines have passed it: the file is searched
// once for each, however its lines end.
std::size_t LineEnd(std::string_view text, std::size_t start, std::size_t& cr, std::size_t& lf) {
  const auto next = [&](std::size_t& found, char c) {
    if (found != std::string_view::npos && found < start) found = text.find(c, start);
  };
  next(cr, '\r');
  next(lf, '\n');
  return std::min({cr, lf, text.size()});
}

// Adds what one line says to the ini: a new section, a key of the last
// section, or nothing (a blank line, a comment, a key before any section or
// a line without "=").
void ParseIniLine(std::string_view line, TIniFile& ini) {
  line = TrimIniBlanks(line);
  if (line.empty() || line.front() == ';') return;
  if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
    ini.push_back(TIniSection{std::string(line.substr(1, line.size() - 2)), {}});
    return;
  }
  const std::size_t equals = line.find('=');
  if (ini.empty() || equals == std::string_view::npos) return;
  const std::string_view value = StripOuterQuotes(TrimIniBlanks(line.substr(equals + 1)));
  ini.back().Keys.push_back(
      TIniKey{std::string(TrimIniBlanks(line.substr(0, equals))), std::string(value)});
}

}  // namespace

TIniFile ParseIni(const TByteArray& content) {
  std::string converted;
  const std::string_view text = IniText(content, converted);
  TIniFile ini;
  // CR, LF and CR LF all end a line; the empty line between CR and LF is
  // skipped like any other empty line.
  std::size_t cr = text.find('\r');
  std::size_t lf = text.find('\n');
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t stop = LineEnd(text, start, cr, lf);
    ParseIniLine(text.substr(start, stop - start), ini);
    start = stop + 1;
  }
  return ini;
}

namespace {

std::string_view NameOf(const TIniIndexedSection& indexed) { return indexed.Section->Name; }
std::string_view NameOf(const TIniIndexedKey& indexed) { return indexed.Key->Name; }

// Orders the items by the hash of their names and keeps, of each name (in
// any letter case), the first in file order: the sort is stable, so the
// names of one hash stay in file order, and a name seen before in its run
// is dropped.
template <typename TItem>
void IndexByName(std::vector<TItem>& items) {
  std::stable_sort(items.begin(), items.end(),
                   [](const TItem& a, const TItem& b) { return a.Hash < b.Hash; });
  std::size_t kept = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::size_t runStart = kept;
    while (runStart > 0 && items[runStart - 1].Hash == items[i].Hash) --runStart;
    bool seen = false;
    for (std::size_t j = runStart; j < kept && !seen; ++j) {
      seen = EqualIgnoringAsciiCase(NameOf(items[j]), NameOf(items[i]));
    }
    if (!seen) items[kept++] = std::move(items[i]);
  }
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(kept), items.end());
}

// The item of that name among items indexed by IndexByName, or null.
template <typename TItem>
const TItem* FindByName(const std::vector<TItem>& items, std::string_view wanted) {
  const std::uint64_t hash = HashIgnoringAsciiCase(wanted);
  auto found = std::lower_bound(items.begin(), items.end(), hash,
                                [](const TItem& item, std::uint64_t h) { return item.Hash < h; });
  for (; found != items.end() && found->Hash == hash; ++found) {
    if (EqualIgnoringAsciiCase(NameOf(*found), wanted)) return &*found;
  }
  return nullptr;
}

}  // namespace

TIniLookup IndexIni(const TIniFile& ini) {
  TIniLookup lookup;
  lookup.Sections.reserve(ini.size());
  for (const TIniSection& section : ini) {
    lookup.Sections.push_back(
        TIniIndexedSection{HashIgnoringAsciiCase(section.Name), &section, {}});
  }
  // Only the first section of a name is ever read; later ones are dropped.
  IndexByName(lookup.Sections);
  for (TIniIndexedSection& indexed : lookup.Sections) {
    indexed.Keys.reserve(indexed.Section->Keys.size());
    for (const TIniKey& key : indexed.Section->Keys) {
      indexed.Keys.push_back(TIniIndexedKey{HashIgnoringAsciiCase(key.Name), &key});
    }
    IndexByName(indexed.Keys);
  }
  return lookup;
}

std::string_view IniValue(const TIniLookup& lookup, std::string_view section,
                          std::string_view key) {
  const TIniIndexedSection* keys = FindByName(lookup.Sections, section);
  if (keys == nullptr) return {};
  const TIniIndexedKey* value = FindByName(keys->Keys, key);
  return value == nullptr ? std::string_view() : std::string_view(value->Key->Value);
}

const std::vector<TIniKey>& IniKeys(const TIniLookup& lookup, std::string_view section) {
  static const std::vector<TIniKey> kNone;
  const TIniIndexedSection* keys = FindByName(lookup.Sections, section);
  return keys == nullptr ? kNone : keys->Section->Keys;
}

}  // namespace quillpost
