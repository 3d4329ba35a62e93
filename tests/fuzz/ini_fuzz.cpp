// SPDX-License-Identifier: MIT

// The quillpost.ini reader and LoadThemes on arbitrary file content.
//
// ParseIni must give a structure that reads back the same when written out
// again, and lookups must find the first section and key of a name in any
// letter case. LoadThemes runs on the content saved as quillpost.ini in a
// folder that holds one template of every variant, so that valid themes can
// be reached; it must raise quillpost::Error or return themes whose every
// variant keeps the rules a command relies on.
#include <cstdint>
#include <string>

#include "base/error.h"
#include "check.h"
#include "config/ini.h"
#include "config/loader.h"
#include "config/variants.h"
#include "platform/memory.h"
#include "platform/platform.h"
#include "text/lines.h"
#include "text/strings.h"

namespace quillpost {
namespace {

// The lookup rule read plainly, as the reference for the index: the first
// section of the name in any case, in it the first key in any case.
std::string ScanValue(const TIniFile& ini, std::string_view section, std::string_view key) {
  for (const TIniSection& candidate : ini) {
    if (LowerAscii(candidate.Name) != LowerAscii(section)) continue;
    for (const TIniKey& line : candidate.Keys) {
      if (LowerAscii(line.Name) == LowerAscii(key)) return line.Value;
    }
    return std::string();
  }
  return std::string();
}

// The board: a folder with t.blank<tail> for every variant tail, in the
// in-memory file system, and the input as its quillpost.ini.
constexpr std::string_view kBoardDir = "/fuzz/";

void LoadBoard(const std::uint8_t* data, std::size_t size) {
  static const platform::memory::TDisk board = [] {
    platform::memory::TDisk disk;
    disk.Dirs = {"/", std::string(kBoardDir)};
    for (std::string_view tail : VariantTails) {
      disk.Files[std::string(kBoardDir) + "t.blank" + std::string(tail)] =
          StringToBytes("line 1\r\nline 2\r\n");
    }
    return disk;
  }();
  platform::memory::TDisk disk = board;
  disk.Files[std::string(kBoardDir) + "quillpost.ini"] = TByteArray(data, data + size);
  platform::memory::Load(disk);
}

// The structure written out again as ini text. Every value is quoted, so
// that the one pair of outer quotes that reading removes brings it back.
TByteArray Serialised(const TIniFile& ini) {
  std::string text;
  for (const TIniSection& section : ini) {
    text += "[" + section.Name + "]\r\n";
    for (const TIniKey& key : section.Keys) text += key.Name + "=\"" + key.Value + "\"\r\n";
  }
  return StringToBytes(text);
}

bool IsIniBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

void CheckIniReader(const TByteArray& content) {
  const TIniFile ini = ParseIni(content);
  for (const TIniSection& section : ini) {
    FUZZ_CHECK(section.Name.find_first_of("\r\n") == std::string::npos);
    for (const TIniKey& key : section.Keys) {
      FUZZ_CHECK(key.Name.find_first_of("\r\n=") == std::string::npos);
      FUZZ_CHECK(key.Value.find_first_of("\r\n") == std::string::npos);
      FUZZ_CHECK(key.Name.empty() ||
                 (!IsIniBlank(key.Name.front()) && !IsIniBlank(key.Name.back())));
      FUZZ_CHECK(key.Name.empty() || key.Name.front() != ';');
    }
  }
  const TIniFile again = ParseIni(Serialised(ini));
  FUZZ_CHECK(again.size() == ini.size());
  for (std::size_t s = 0; s < ini.size(); ++s) {
    FUZZ_CHECK(again[s].Name == ini[s].Name);
    FUZZ_CHECK(again[s].Keys.size() == ini[s].Keys.size());
    for (std::size_t k = 0; k < ini[s].Keys.size(); ++k) {
      FUZZ_CHECK(again[s].Keys[k].Name == ini[s].Keys[k].Name);
      FUZZ_CHECK(again[s].Keys[k].Value == ini[s].Keys[k].Value);
    }
  }
  // Lookups: the first section of the name (any case), in it the first key;
  // the index answers as the scan does, also for names that are absent.
  const TIniLookup lookup = IndexIni(ini);
  for (std::string_view key : BlankKeys) {
    for (const TIniSection& section : ini) {
      FUZZ_CHECK(IniValue(lookup, section.Name, key) == ScanValue(ini, section.Name, key));
    }
    FUZZ_CHECK(IniValue(lookup, "Default", key) == ScanValue(ini, "Default", key));
  }
  for (const TIniSection& section : ini) {
    const TIniSection* first = nullptr;
    for (const TIniSection& candidate : ini) {
      if (LowerAscii(candidate.Name) == LowerAscii(section.Name)) {
        first = &candidate;
        break;
      }
    }
    for (const TIniKey& key : section.Keys) {
      std::string expected;
      for (const TIniKey& candidate : first->Keys) {
        if (LowerAscii(candidate.Name) == LowerAscii(key.Name)) {
          expected = candidate.Value;
          break;
        }
      }
      FUZZ_CHECK(ScanValue(ini, section.Name, key.Name) == expected);
      FUZZ_CHECK(IniValue(lookup, section.Name, key.Name) == expected);
    }
  }
}

void CheckVariant(const TIniFile& ini, const TTheme& theme, std::size_t k) {
  const TVariant& variant = theme.Variants[k];
  FUZZ_CHECK(variant.Tail == VariantTails[k]);
  FUZZ_CHECK(variant.Width == TailWidth(variant.Tail));
  FUZZ_CHECK(1 <= variant.Top && variant.Top <= variant.Bottom);
  FUZZ_CHECK(1 <= variant.Left && variant.Left <= variant.Right && variant.Right <= variant.Width);
  FUZZ_CHECK(platform::FileStatus(variant.BlankPath).IsOk());
  FUZZ_CHECK(!variant.BlankPath.empty() && variant.BlankPath.front() == '/');
  FUZZ_CHECK(variant.BlankPath.find("/./") == std::string::npos);
  FUZZ_CHECK(variant.BlankPath.find("/../") == std::string::npos);
  FUZZ_CHECK(variant.Dir ==
             platform::IncludeTrailingDelimiter(platform::ExtractFilePath(variant.BlankPath)));
  const std::optional<TCorner> topLeft = ParseCorner(ScanValue(ini, theme.Name, Coord1Keys[k]));
  const std::optional<TCorner> bottomRight = ParseCorner(ScanValue(ini, theme.Name, Coord2Keys[k]));
  FUZZ_CHECK(topLeft && bottomRight);
  FUZZ_CHECK(variant.Left == topLeft->X && variant.Top == topLeft->Y);
  FUZZ_CHECK(variant.Right == bottomRight->X && variant.Bottom == bottomRight->Y);
}

void CheckLoadThemes(const std::uint8_t* data, std::size_t size) {
  const std::string iniPath = std::string(kBoardDir) + "quillpost.ini";
  LoadBoard(data, size);
  TThemeArr themes;
  try {
    themes = LoadThemes(iniPath);
  } catch (const Error& error) {
    FUZZ_CHECK(error.what()[0] != '\0');
    return;
  }
  const TIniFile ini = ParseIni(TByteArray(data, data + size));
  TStringArr sections;
  for (const TIniSection& section : ini) {
    if (section.Name.empty() || section.Name.front() != ';') sections.push_back(section.Name);
  }
  FUZZ_CHECK(!themes.empty() && themes.size() == sections.size());
  for (std::size_t t = 0; t < themes.size(); ++t) {
    FUZZ_CHECK(themes[t].Name == sections[t]);
    FUZZ_CHECK(themes[t].Variants.size() == 4 || themes[t].Variants.size() == 6);
    for (std::size_t k = 0; k < themes[t].Variants.size(); ++k) CheckVariant(ini, themes[t], k);
  }
}

}  // namespace
}  // namespace quillpost

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quillpost::CheckIniReader(quillpost::TByteArray(data, data + size));
  quillpost::CheckLoadThemes(data, size);
  return 0;
}
