// SPDX-License-Identifier: MIT

#include "maker/band.h"

#include <array>

namespace quillpost {

namespace {

constexpr std::uint8_t kLowerHalf = 0xDC;
constexpr std::uint8_t kUpperHalf = 0xDF;

// The attribute of most of the cells that show something; the default
// colours for art that shows nothing.
std::uint8_t MostShownAttribute(const TScreen& screen) {
  std::array<std::int64_t, 256> counts{};
  for (const TRow& row : screen.Rows) {
    for (const TCell& cell : row) {
      if (!IsBlankCell(cell)) ++counts[cell.Attribute];
    }
  }
  std::size_t best = kDefaultAttribute;
  for (std::size_t a = 0; a < counts.size(); ++a) {
    if (counts[a] > counts[best]) best = a;
  }
  return static_cast<std::uint8_t>(best);
}

// A row of one glyph up to the column before the last, so that it never wraps.
TRow BandRow(std::int32_t width, std::uint8_t glyph, std::uint8_t attribute) {
  TRow row = BlankRow(width);
  for (std::size_t c = 0; c + 1 < row.size(); ++c) row[c] = TCell{glyph, attribute};
  return row;
}

}  // namespace

TArea BandArea(std::int32_t width, std::int32_t rows) { return TArea{2, 2, width - 2, rows + 1}; }

TArt FrameBand(const TArt& art, std::int32_t width, std::int32_t rows) {
  TArt band;
  band.Sauce = art.Sauce;
  band.IceColours = art.IceColours;
  band.Width = width;
  band.Screen.Width = width;
  const std::uint8_t attribute = MostShownAttribute(art.Screen);
  band.Screen.Rows.push_back(BandRow(width, kLowerHalf, attribute));
  for (std::int32_t r = 0; r < rows; ++r) band.Screen.Rows.push_back(BlankRow(width));
  band.Screen.Rows.push_back(BandRow(width, kUpperHalf, attribute));
  return band;
}

}  // namespace quillpost
