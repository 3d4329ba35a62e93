// The themes of a board as quillpost.ini describes them: the six template
// variants, the rules that tie a template's file name to its variant, and the
// records a loaded configuration is held in.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillpost {

// The six variants by index: 80, 132 and 160 columns, ANSI then ASCII.
// Variants 0 to 3 are in every theme; 4 and 5 come together or not at all.
inline constexpr std::size_t kVariantCount = 6;
inline constexpr std::array<std::string_view, kVariantCount> BlankKeys = {
    "BlankFile", "BlankFileC132", "BlankFileC160",
    "BlankFileAsc", "BlankFileC132Asc", "BlankFileC160Asc"};
inline constexpr std::array<std::string_view, kVariantCount> VariantTails = {
    ".ans", ".c132.ans", ".c160.ans", ".asc", ".c132.asc", ".c160.asc"};
inline constexpr std::array<std::string_view, kVariantCount> Coord1Keys = {
    "Coord1", "Coord1C132", "Coord1C160", "Coord1Asc", "Coord1C132Asc", "Coord1C160Asc"};
inline constexpr std::array<std::string_view, kVariantCount> Coord2Keys = {
    "Coord2", "Coord2C132", "Coord2C160", "Coord2Asc", "Coord2C132Asc", "Coord2C160Asc"};

// One variant of one theme. Rows are line numbers of the template, columns
// byte positions in a line, both from 1; the report area is inclusive.
struct TVariant {
  std::string Key;        // the template key it was configured under
  std::string BlankPath;  // full path of the blank template
  std::string Dir;        // directory of BlankPath, ending with a delimiter
  std::string Tail;       // ".ans", ".c132.ans", ...
  std::int32_t Width = 80;
  std::int32_t Top = 0;
  std::int32_t Bottom = 0;
  std::int32_t Left = 0;
  std::int32_t Right = 0;
};

struct TTheme {
  std::string Name;               // the section name
  std::vector<TVariant> Variants; // 4 or 6, entry i being variant i
};

using TThemeArr = std::vector<TTheme>;

// The tail of a blank template's file name: what follows the first ".blank"
// (found in any letter case). Raises when there is no ".blank" or nothing
// that starts with a dot after it.
std::string BlankTail(std::string_view fileName);

// 132 or 160 for tails starting ".c132." or ".c160.", 80 for any other.
std::int32_t TailWidth(std::string_view tail);

// ASCII variants get letter pairs for umlauts, ANSI variants CP437 bytes.
bool IsAsciiTail(std::string_view tail);

// quillpost.ini in the directory of the running executable.
std::string IniFilePath();

// Reads and validates the configuration; at least one theme or an error.
TThemeArr LoadThemes(const std::string& iniPath);

bool IsAbsolutePath(std::string_view path);

struct TCorner {
  std::int32_t X = 0;
  std::int32_t Y = 0;
};
// "X,Y" with X, Y >= 1; no value otherwise.
std::optional<TCorner> ParseCorner(std::string_view value);

}  // namespace quillpost
