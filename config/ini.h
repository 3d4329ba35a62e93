// SPDX-License-Identifier: MIT

// The reader of quillpost.ini: sections of "key = value" lines, looked up
// without regard to ASCII letter case, the first match winning.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"

namespace quillpost {

struct TIniKey {
  std::string Name;
  std::string Value;
};

struct TIniSection {
  std::string Name;
  std::vector<TIniKey> Keys;
};

using TIniFile = std::vector<TIniSection>;  // in file order

// Reads the sections and key lines of a configuration file's content. A
// UTF-8 byte-order mark is dropped; UTF-16 text (either byte order, with its
// mark) is turned into 8-bit text first.
TIniFile ParseIni(const TByteArray& content);

// The lookups, answered from an index built once: the first section of
// every name and, in it, the first line of every key, found by a hash of the
// name without regard to ASCII letter case. The loader reads up to 18 keys
// per theme; scanning the file for each of them made a file of many
// sections, or of sections with many keys, take hours within the size
// limit. The index points into the TIniFile it was built from, which must
// outlive it unchanged.
struct TIniIndexedKey {
  std::uint64_t Hash = 0;
  const TIniKey* Key = nullptr;
};

struct TIniIndexedSection {
  std::uint64_t Hash = 0;
  const TIniSection* Section = nullptr;
  std::vector<TIniIndexedKey> Keys;  // by Hash
};

struct TIniLookup {
  std::vector<TIniIndexedSection> Sections;  // by Hash
};

TIniLookup IndexIni(const TIniFile& ini);

// The value of a key in the first section of that name; "" when the section
// or the key is absent (an empty value reads the same as a missing one).
// It lives as long as the TIniFile.
std::string_view IniValue(const TIniLookup& lookup, std::string_view section, std::string_view key);

// The key lines of the first section of that name, in file order; none
// when the section is absent.
const std::vector<TIniKey>& IniKeys(const TIniLookup& lookup, std::string_view section);

}  // namespace quillpost
