// SPDX-License-Identifier: MIT

#include "art/terminal.h"

#include <cstdint>

#include "text/strings.h"

namespace quillpost {

namespace {

// Video memory's colour bits are blue-green-red, the SGR numbers'
// red-green-blue.
constexpr std::int32_t kSgrColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Every run sets all of its colours from the terminal's reset on, so that
// nothing of the run before it (a blink, a bright colour) stays. The bright
// colours are the 90s and 100s, which every current terminal draws bright;
// bold, the older way, many draw as a heavier font in the same colour.
std::string SgrOf(std::uint8_t attribute, bool iceColours) {
  const std::int32_t foreground = kSgrColour[attribute & 0x07];
  const std::int32_t background = kSgrColour[(attribute >> 4) & 0x07];
  const bool bright = (attribute & kBoldBit) != 0;
  const bool blink = (attribute & kBlinkBit) != 0;
  std::string sgr = "\x1b[0;";
  sgr += DecimalText((bright ? 90 : 30) + foreground);
  sgr += ';';
  sgr += DecimalText((blink && iceColours ? 100 : 40) + background);
  if (blink && !iceColours) sgr += ";5";
  sgr += 'm';
  return sgr;
}

// Whether the cell shows nothing without its colours.
bool IsPlainBlank(const TCell& cell) { return cell.Glyph == ' '; }

}  // namespace

std::vector<TGlyphRun> TerminalRuns(const TRow& row, bool iceColours, bool colours) {
  std::size_t end = row.size();
  while (end > 0 && (colours ? IsBlankCell(row[end - 1]) : IsPlainBlank(row[end - 1]))) --end;
  std::vector<TGlyphRun> runs;
  for (std::size_t i = 0; i < end; ++i) {
    const TCell& cell = row[i];
    if (runs.empty() || (colours && cell.Attribute != row[i - 1].Attribute)) {
      runs.push_back(TGlyphRun{colours ? SgrOf(cell.Attribute, iceColours) : std::string(), {}});
    }
    runs.back().Glyphs.push_back(static_cast<char>(cell.Glyph));
  }
  return runs;
}

}  // namespace quillpost
