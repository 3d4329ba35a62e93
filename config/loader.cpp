// SPDX-License-Identifier: MIT

// Loading quillpost.ini: every theme is checked completely, in a fixed
// order, and the first problem found ends the load with its message.
#include "config/loader.h"

#include <array>

#include "base/error.h"
#include "config/hints.h"
#include "config/ini.h"
#include "config/variants.h"
#include "files/read.h"
#include "platform/platform.h"
#include "text/lines.h"
#include "text/strings.h"

namespace quillpost {

std::string IniFilePath() {
  const std::string executable = platform::FullPath(platform::ExecutablePath());
  return platform::IncludeTrailingDelimiter(platform::ExtractFilePath(executable)) +
         "quillpost.ini";
}

std::optional<TCorner> ParseCorner(std::string_view value) {
  const std::size_t comma = value.find(',');
  if (comma == std::string_view::npos || comma == 0) return std::nullopt;
  std::string_view yText = value.substr(comma + 1);
  yText = yText.substr(0, yText.find(','));  // text after a second comma is ignored
  const std::int32_t y = StrictToInt(TrimSpaces(yText)).value_or(-1);
  const std::int32_t x = StrictToInt(TrimSpaces(value.substr(0, comma))).value_or(-1);
  if (x < 1 || y < 1) return std::nullopt;
  return TCorner{x, y};
}

namespace {

std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  quoted += text;
  quoted += '"';
  return quoted;
}

// A relative template path is taken from the folder of quillpost.ini.
std::string TemplatePath(const std::string& iniDir, std::string_view value) {
  std::string path;
  if (!platform::IsAbsolutePath(value)) {
    path.reserve(iniDir.size() + value.size());
    path = iniDir;
  }
  path += value;
  return platform::FullPath(path);
}

// The hints for a key the theme needs: how its value is to be written, or
// which key of the section was meant for it.
std::vector<std::string> KeyHints(const TIniLookup& ini, const std::string& theme,
                                  std::string_view key, std::string_view value) {
  if (!value.empty()) return CornerHints(theme, key, value);
  return MisspelledKeyHints(IniKeys(ini, theme), theme, key);
}

TCorner ReadCorner(const TIniLookup& ini, const std::string& theme, std::string_view key) {
  const std::string_view value = IniValue(ini, theme, key);
  const std::optional<TCorner> corner = ParseCorner(value);
  if (!corner) {
    Raise("Theme " + Quoted(theme) + " needs a Mystic-style " + std::string(key) +
              " = X,Y report corner.",
          KeyHints(ini, theme, key, value));
  }
  return *corner;
}

// The keys of one kind of template: a bulletin's blank template or an
// index template, each with its corners; the messages name them and say
// which kind of template they are about.
struct TTemplateKeys {
  const std::array<std::string_view, kVariantCount>& Files;
  const std::array<std::string_view, kVariantCount>& Coord1;
  const std::array<std::string_view, kVariantCount>& Coord2;
  std::string_view Noun;  // "Blank", "Index"
};

constexpr TTemplateKeys kBlankKeys{BlankKeys, Coord1Keys, Coord2Keys, "Blank"};
constexpr TTemplateKeys kIndexKeys{IndexKeys, IndexCoord1Keys, IndexCoord2Keys, "Index"};

void CheckWindow(const std::string& theme, const TVariant& variant, const TTemplateKeys& keys,
                 std::size_t k) {
  const std::string c1(keys.Coord1[k]);
  const std::string c2(keys.Coord2[k]);
  const std::string corners = c1 + "/" + c2;
  // The rule names the corners of the first variant for every variant.
  const std::string rule1(keys.Coord1[0]);
  const std::string rule2(keys.Coord2[0]);
  if (!HasReportRows(variant)) {
    Raise("Theme " + Quoted(theme) + ", " + corners + ": the report rows must be >= 1 and " +
          rule1 + " Y <= " + rule2 + " Y.");
  }
  if (variant.Left < 1 || variant.Left > variant.Right) {
    Raise("Theme " + Quoted(theme) + ", " + corners + ": the report columns must be >= 1 and " +
          rule1 + " X <= " + rule2 + " X.");
  }
  if (variant.Right > variant.Width) {
    Raise("Theme " + Quoted(theme) + ": variant " + variant.Tail + " (width " +
          DecimalText(variant.Width) + ") cannot host the " + c1 + ".." + c2 + " column window " +
          DecimalText(variant.Left) + ".." + DecimalText(variant.Right) + ".");
  }
}

// What one variant of a theme is; the first problem found with it ends the
// load.
struct TVariantSource {
  const TIniLookup& Ini;
  const std::string& IniDir;
  const TFileCheck& TemplateStatus;
};

TVariant LoadVariant(const TVariantSource& source, const std::string& theme,
                     const TTemplateKeys& keys, std::size_t k, std::string_view value) {
  const TIniLookup& ini = source.Ini;
  TVariant variant;
  variant.Index = &keys.Files == &IndexKeys;
  variant.BlankPath = TemplatePath(source.IniDir, value);
  const std::string_view fileName = platform::FileNameOf(variant.BlankPath);
  variant.Tail = variant.Index ? IndexTemplateTail(fileName) : BlankTail(fileName);
  if (variant.Tail != VariantTails[k]) {
    Raise("Theme " + Quoted(theme) + ": " + std::string(keys.Files[k]) + " must point to a *" +
          std::string(VariantTails[k]) + " template, but got " + Quoted(fileName) + " (tail " +
          variant.Tail + ").");
  }
  const TCorner topLeft = ReadCorner(ini, theme, keys.Coord1[k]);
  const TCorner bottomRight = ReadCorner(ini, theme, keys.Coord2[k]);
  variant.Dir = platform::IncludeTrailingDelimiter(platform::FileDirOf(variant.BlankPath));
  variant.Width = TailWidth(variant.Tail);
  variant.Top = topLeft.Y;
  variant.Bottom = bottomRight.Y;
  variant.Left = topLeft.X;
  variant.Right = bottomRight.X;
  CheckWindow(theme, variant, keys, k);
  const platform::TSysStatus status = source.TemplateStatus(variant.BlankPath);
  if (status.IsFailed()) platform::RaiseOpenFailure(variant.BlankPath, status.Reason);
  if (status.IsMissing()) {
    Raise(std::string(keys.Noun) + " template not found: " + variant.BlankPath);
  }
  return variant;
}

// The index templates come after the bulletins' and are checked the same
// way; any of the six variants may have one, or none.
void LoadIndexes(const TVariantSource& source, TTheme& theme) {
  for (std::size_t k = 0; k < kVariantCount; ++k) {
    const std::string_view value = IniValue(source.Ini, theme.Name, IndexKeys[k]);
    if (!value.empty())
      theme.Indexes.push_back(LoadVariant(source, theme.Name, kIndexKeys, k, value));
  }
  const std::string_view line = IniValue(source.Ini, theme.Name, "IndexLine");
  theme.IndexLine = line.empty() ? std::string(kDefaultIndexLine) : std::string(line);
}

// A theme's choice between two ways, in any letter case; no key is the
// first way, which every board of earlier versions gets.
template <typename TChoice>
TChoice ReadChoice(const TIniLookup& ini, const std::string& theme, std::string_view key,
                   std::string_view first, std::string_view second, TChoice firstChoice,
                   TChoice secondChoice) {
  const std::string_view value = IniValue(ini, theme, key);
  if (value.empty()) return firstChoice;
  const std::string lower = LowerAscii(value);
  if (lower == LowerAscii(first)) return firstChoice;
  if (lower == LowerAscii(second)) return secondChoice;
  Raise("Theme " + Quoted(theme) + ": " + std::string(key) + " must be " + std::string(second) +
        " or " + std::string(first) + ", not " + Quoted(value) + ".");
}

TTheme LoadTheme(const TVariantSource& source, const std::string& name) {
  const TIniLookup& ini = source.Ini;
  TTheme theme{name, {}};
  theme.Variants.reserve(kVariantCount);
  for (std::size_t k = 0; k < kVariantCount; ++k) {
    const std::string_view value = IniValue(ini, name, BlankKeys[k]);
    // The wide ASCII pair (variants 4 and 5) is optional, but only as a pair.
    if (k == 4 && value.empty()) {
      if (!IniValue(ini, name, BlankKeys[5]).empty()) {
        Raise("Wide ASCII requires both 132 and 160 templates.");
      }
      break;
    }
    if (value.empty()) {
      Raise("Theme " + Quoted(name) + " is missing the " + std::string(BlankKeys[k]) + " key.",
            KeyHints(ini, name, BlankKeys[k], value));
    }
    theme.Variants.push_back(LoadVariant(source, name, kBlankKeys, k, value));
  }
  LoadIndexes(source, theme);
  theme.Wrap = ReadChoice(ini, name, "Wrap", "Hard", "Words", TWrap::Hard, TWrap::Words);
  theme.Letters =
      ReadChoice(ini, name, "Letters", "German", "All", TLetters::German, TLetters::All);
  return theme;
}

}  // namespace

TThemeArr LoadThemes(const std::string& iniPath) {
  return LoadThemes(iniPath, platform::FileStatus);
}

void CheckIniFileExists(const std::string& iniPath) {
  const platform::TSysStatus status = platform::FileStatus(iniPath);
  if (status.IsFailed()) platform::RaiseOpenFailure(iniPath, status.Reason);
  if (status.IsMissing()) {
    Raise("INI file not found: " + iniPath + " (place quillpost.ini next to quillpost)",
          MissingIniHints(platform::ExtractFilePath(iniPath)));
  }
}

TThemeArr LoadThemes(const std::string& iniPath, const TFileCheck& templateStatus) {
  CheckIniFileExists(iniPath);
  // Checked just above: the file is read without asking a second time.
  const TIniFile ini = ParseIni(ReadExistingFile(iniPath));
  const TIniLookup lookup = IndexIni(ini);
  const std::string iniDir = platform::ExtractFilePath(iniPath);
  const TVariantSource source{lookup, iniDir, templateStatus};
  TThemeArr themes;
  themes.reserve(ini.size());
  for (const TIniSection& section : ini) {
    if (!section.Name.empty() && section.Name.front() == ';') continue;
    themes.push_back(LoadTheme(source, section.Name));
  }
  if (themes.empty()) Raise("No theme sections found in " + iniPath + ".");
  return themes;
}

}  // namespace quillpost
