#include "config/ini.h"

#include "platform/platform.h"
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

// The content as 8-bit text, without a byte-order mark.
std::string IniText(const TByteArray& content) {
  const auto startsWith = [&](std::initializer_list<std::uint8_t> mark) {
    return content.size() >= mark.size() && std::equal(mark.begin(), mark.end(), content.begin());
  };
  if (startsWith({0xEF, 0xBB, 0xBF})) return std::string(content.begin() + 3, content.end());
  if (startsWith({0xFF, 0xFE})) return Utf16Text(content, false);
  if (startsWith({0xFE, 0xFF})) return Utf16Text(content, true);
  return std::string(content.begin(), content.end());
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
  const std::string text = IniText(content);
  TIniFile ini;
  // CR, LF and CR LF all end a line; the empty line between CR and LF is
  // skipped like any other empty line.
  // One pass over the bytes: find_first_of would search its set of two for
  // every byte of the file.
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t stop = start;
    while (stop < text.size() && text[stop] != '\r' && text[stop] != '\n') ++stop;
    ParseIniLine(std::string_view(text).substr(start, stop - start), ini);
    start = stop + 1;
  }
  return ini;
}

TIniLookup IndexIni(const TIniFile& ini) {
  TIniLookup lookup;
  for (const TIniSection& section : ini) {
    // Only the first section of a name is ever read; later ones are skipped.
    const auto [keys, isFirst] = lookup.Sections.try_emplace(LowerAscii(section.Name));
    if (!isFirst) continue;
    for (const TIniKey& line : section.Keys) {
      keys->second.try_emplace(LowerAscii(line.Name), line.Value);
    }
  }
  return lookup;
}

std::string IniValue(const TIniLookup& lookup, std::string_view section, std::string_view key) {
  const auto keys = lookup.Sections.find(LowerAscii(section));
  if (keys == lookup.Sections.end()) return std::string();
  const auto value = keys->second.find(LowerAscii(key));
  return value == keys->second.end() ? std::string() : value->second;
}

}  // namespace quillpost
