// SPDX-License-Identifier: MIT

// The six template variants of a theme, and the rules that tie a template's
// file name and report area to its variant.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/themes.h"

namespace quillpost {

// The six variants by index: 80, 132 and 160 columns, ANSI then ASCII.
// Variants 0 to 3 are in every theme; 4 and 5 come together or not at all.
inline constexpr std::size_t kVariantCount = 6;
inline constexpr std::array<std::string_view, kVariantCount> BlankKeys = {
    "BlankFile",    "BlankFileC132",    "BlankFileC160",
    "BlankFileAsc", "BlankFileC132Asc", "BlankFileC160Asc"};
inline constexpr std::array<std::string_view, kVariantCount> VariantTails = {
    ".ans", ".c132.ans", ".c160.ans", ".asc", ".c132.asc", ".c160.asc"};
inline constexpr std::array<std::string_view, kVariantCount> Coord1Keys = {
    "Coord1", "Coord1C132", "Coord1C160", "Coord1Asc", "Coord1C132Asc", "Coord1C160Asc"};
inline constexpr std::array<std::string_view, kVariantCount> Coord2Keys = {
    "Coord2", "Coord2C132", "Coord2C160", "Coord2Asc", "Coord2C132Asc", "Coord2C160Asc"};
inline constexpr std::array<std::string_view, kVariantCount> IndexKeys = {
    "IndexFile",    "IndexFileC132",    "IndexFileC160",
    "IndexFileAsc", "IndexFileC132Asc", "IndexFileC160Asc"};
inline constexpr std::array<std::string_view, kVariantCount> IndexCoord1Keys = {
    "IndexCoord1",    "IndexCoord1C132",    "IndexCoord1C160",
    "IndexCoord1Asc", "IndexCoord1C132Asc", "IndexCoord1C160Asc"};
inline constexpr std::array<std::string_view, kVariantCount> IndexCoord2Keys = {
    "IndexCoord2",    "IndexCoord2C132",    "IndexCoord2C160",
    "IndexCoord2Asc", "IndexCoord2C132Asc", "IndexCoord2C160Asc"};

// What each line of an index screen says when the section names no
// IndexLine: the number and the title.
inline constexpr std::string_view kDefaultIndexLine = "%N. %T";

// The tail of a blank template's file name: what follows the first ".blank"
// (found in any letter case). Raises when there is no ".blank" or nothing
// that starts with a dot after it.
std::string BlankTail(std::string_view fileName);
// The same for an index template, whose messages say "Index template".
std::string IndexTemplateTail(std::string_view fileName);

// The file name of the index screen that an index template gives: the
// template's name without its first ".blank" (bulletins.blank.ans ->
// bulletins.ans). The full path, beside the template.
std::string IndexScreenName(std::string_view templateName);
std::string IndexScreenPath(const TVariant& index);

// 132 or 160 for tails starting ".c132." or ".c160.", 80 for any other.
std::int32_t TailWidth(std::string_view tail);

// The index of the variant of this width (80, 132 or 160) and kind.
std::size_t VariantIndex(std::int32_t width, bool ascii);

// The SAUCE comment line that quillpost-template writes into a template
// whose report rows carry the art beside the area: such a template asks for
// the text to go between the two sides of each of those rows.
inline constexpr std::string_view kSideArtMark =
    "quillpost: the art beside the report area is on its rows";

// Whether the template's trailer (from its first 0x1A on) carries the mark.
bool AsksForSideArt(std::string_view trailer);

// ASCII variants get letter pairs for umlauts, ANSI variants CP437 bytes.
bool IsAsciiTail(std::string_view tail);

// Whether the variant's report area has rows: a first row of at least 1 and
// a last row not above it.
bool HasReportRows(const TVariant& variant);

}  // namespace quillpost
