// SPDX-License-Identifier: MIT

#include "art/screen.h"

#include <algorithm>
#include <string>

namespace quillpost {

namespace {

constexpr char kEsc = 27;
constexpr std::int32_t kTabStep = 8;

struct TRgb {
  std::int32_t Red, Green, Blue;
};

// The 16 colours of the VGA text mode, by video-memory number.
constexpr TRgb kPalette[16] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                               {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                               {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                               {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};

// The nearest of the first `count` palette colours.
std::uint8_t NearestColour(const TRgb& rgb, std::size_t count) {
  std::uint8_t best = 0;
  std::int32_t bestDistance = -1;
  for (std::size_t i = 0; i < count; ++i) {
    const std::int32_t red = rgb.Red - kPalette[i].Red;
    const std::int32_t green = rgb.Green - kPalette[i].Green;
    const std::int32_t blue = rgb.Blue - kPalette[i].Blue;
    const std::int32_t distance = red * red + green * green + blue * blue;
    if (bestDistance < 0 || distance < bestDistance) {
      best = static_cast<std::uint8_t>(i);
      bestDistance = distance;
    }
  }
  return best;
}

// The colour of a 256-colour index: the 16 in ANSI order, a 6x6x6 cube,
// 24 greys.
TRgb IndexedColour(std::int32_t index) {
  if (index < 16) return kPalette[OtherColourOrder(index) | (index & 8)];
  if (index >= 232) {
    const std::int32_t grey = 8 + (std::min(index, 255) - 232) * 10;
    return TRgb{grey, grey, grey};
  }
  auto level = [](std::int32_t step) { return step == 0 ? 0 : 55 + step * 40; };
  const std::int32_t cube = index - 16;
  return TRgb{level(cube / 36), level(cube / 6 % 6), level(cube % 6)};
}

std::int32_t Channel(std::int32_t value) { return std::clamp(value, 0, 255); }

// Sets the foreground or background to the nearest of the 16 colours; a
// bright background only where iCE colours show one.
void SetMappedColour(TPlayer& player, bool foreground, const TRgb& rgb) {
  auto& a = player.Attribute;
  if (foreground) {
    const std::uint8_t colour = NearestColour(rgb, 16);
    a = static_cast<std::uint8_t>((a & 0xF0) | colour);
  } else {
    const std::uint8_t colour = NearestColour(rgb, player.Ice ? 16 : 8);
    a = static_cast<std::uint8_t>((a & 0x0F) | ((colour & 0x07) << 4) |
                                  ((colour & 0x08) != 0 ? kBlinkBit : 0));
  }
  player.TrueColour = true;
}

TRow& RowAt(TScreen& screen, std::int32_t row) {
  while (static_cast<std::int32_t>(screen.Rows.size()) <= row) {
    screen.Rows.push_back(BlankRow(screen.Width));
  }
  return screen.Rows[static_cast<std::size_t>(row)];
}

std::uint8_t ShownAttribute(const TPlayer& player) {
  if (!player.Reverse) return player.Attribute;
  const auto fg = static_cast<std::uint8_t>(player.Attribute & 0x07);
  const auto bg = static_cast<std::uint8_t>((player.Attribute >> 4) & 0x07);
  return static_cast<std::uint8_t>((player.Attribute & (kBoldBit | kBlinkBit)) | (fg << 4) | bg);
}

// Rows past the bound are cut: the cursor stays on the last row kept.
std::int32_t BoundedRow(TPlayer& player, std::int32_t row) {
  if (row < kMaxScreenRows) return row;
  player.Cut = true;
  return kMaxScreenRows - 1;
}

void NextRow(TPlayer& player) {
  player.Cursor.Row = BoundedRow(player, player.Cursor.Row + 1);
  player.Cursor.Column = 0;
}

void PutGlyph(TPlayer& player, char glyph) {
  if (player.AtWrap) player.RanOn = true;
  player.AtWrap = false;
  TRow& row = RowAt(player.Screen, player.Cursor.Row);
  row[static_cast<std::size_t>(player.Cursor.Column)] =
      TCell{static_cast<std::uint8_t>(glyph), ShownAttribute(player)};
  if (player.TrueColour) ++player.MappedCells;
  if (++player.Cursor.Column >= player.Screen.Width) {
    NextRow(player);
    player.Wrapped = true;
    player.AtWrap = true;
  }
}

std::vector<std::int32_t> Parameters(std::string_view text) {
  std::vector<std::int32_t> values(1, -1);  // -1: not given
  for (char c : text) {
    if (c == ';') {
      values.push_back(-1);
    } else if (c >= '0' && c <= '9') {
      std::int32_t& value = values.back();
      value = std::min((value < 0 ? 0 : value) * 10 + (c - '0'), 99999);
    }
  }
  return values;
}

std::int32_t CountOf(const std::vector<std::int32_t>& values, std::size_t index) {
  const std::int32_t value = index < values.size() ? values[index] : -1;
  return value < 1 ? 1 : value;
}

// 38;2;R;G;B and 38;5;N (48 for the background) from `at`; gives how many
// values it took.
std::size_t SetExtendedColour(TPlayer& player, const std::vector<std::int32_t>& values,
                              std::size_t at) {
  auto value = [&values](std::size_t index) { return index < values.size() ? values[index] : 0; };
  const bool foreground = values[at] == 38;
  if (value(at + 1) == 2) {
    SetMappedColour(player, foreground,
                    TRgb{Channel(value(at + 2)), Channel(value(at + 3)), Channel(value(at + 4))});
    return 5;
  }
  if (value(at + 1) == 5) {
    SetMappedColour(player, foreground, IndexedColour(Channel(value(at + 2))));
    return 3;
  }
  return 1;
}

void SetColours(TPlayer& player, const std::vector<std::int32_t>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::int32_t value = values[i];
    auto& a = player.Attribute;
    if (value == 38 || value == 48) {
      i += SetExtendedColour(player, values, i) - 1;
    } else if (value <= 0) {
      a = kDefaultAttribute;
      player.Reverse = false;
      player.TrueColour = false;
    } else if (value == 1) {
      a = static_cast<std::uint8_t>(a | kBoldBit);
    } else if (value == 5) {
      a = static_cast<std::uint8_t>(a | kBlinkBit);
    } else if (value == 7) {
      player.Reverse = true;
    } else if (value >= 30 && value <= 37) {
      a = static_cast<std::uint8_t>((a & 0xF8) | OtherColourOrder(value - 30));
    } else if (value >= 40 && value <= 47) {
      a = static_cast<std::uint8_t>((a & 0x8F) | (OtherColourOrder(value - 40) << 4));
    }
  }
}

// PabloDraw's true colour: ESC [ 1;R;G;B t for the foreground, 0 for the
// background.
void SetPabloColour(TPlayer& player, const std::vector<std::int32_t>& values) {
  if (values.size() != 4 || (values[0] != 0 && values[0] != 1)) return;
  SetMappedColour(player, values[0] == 1,
                  TRgb{Channel(values[1]), Channel(values[2]), Channel(values[3])});
}

void EraseInLine(TPlayer& player, std::int32_t mode) {
  // Erasing draws nothing: a row that was never drawn on is not made.
  if (player.Cursor.Row >= static_cast<std::int32_t>(player.Screen.Rows.size())) return;
  TRow& row = player.Screen.Rows[static_cast<std::size_t>(player.Cursor.Row)];
  const auto cursor = static_cast<std::size_t>(player.Cursor.Column);
  const std::size_t from = mode == 1 || mode == 2 ? 0 : cursor;
  const std::size_t to = mode == 1 ? cursor + 1 : row.size();
  for (std::size_t i = from; i < std::min(to, row.size()); ++i) row[i] = TCell{};
}

void EraseDisplay(TPlayer& player, std::int32_t mode) {
  if (mode == 2) {
    for (TRow& row : player.Screen.Rows) row = BlankRow(player.Screen.Width);
    player.Cursor = TCursor{};
    return;
  }
  EraseInLine(player, mode);
  const auto cursorRow = static_cast<std::size_t>(player.Cursor.Row);
  for (std::size_t r = 0; r < player.Screen.Rows.size(); ++r) {
    if ((mode == 1 && r < cursorRow) || (mode != 1 && r > cursorRow)) {
      player.Screen.Rows[r] = BlankRow(player.Screen.Width);
    }
  }
}

void RunSequence(TPlayer& player, std::string_view parameters, char final) {
  const std::vector<std::int32_t> values = Parameters(parameters);
  TCursor& cursor = player.Cursor;
  const std::int32_t lastColumn = player.Screen.Width - 1;
  // Colours keep a run of glyphs going; anything that moves the cursor ends it.
  if (final != 'm' && final != 't') player.AtWrap = false;
  switch (final) {
    case 'H':
    case 'f':
      player.FurthestPosition = std::max(player.FurthestPosition, CountOf(values, 1));
      player.FurthestMove = std::max(player.FurthestMove, CountOf(values, 1));
      cursor.Row = BoundedRow(player, CountOf(values, 0) - 1);
      cursor.Column = std::min(CountOf(values, 1), player.Screen.Width) - 1;
      break;
    case 'A': cursor.Row = std::max(cursor.Row - CountOf(values, 0), 0); break;
    case 'B': cursor.Row = BoundedRow(player, cursor.Row + CountOf(values, 0)); break;
    case 'C':
      player.FurthestMove = std::max(player.FurthestMove, cursor.Column + 1 + CountOf(values, 0));
      // ansilove goes on at the start of the next row; art drawn with it
      // in mind relies on that.
      if (cursor.Column + CountOf(values, 0) > lastColumn) {
        NextRow(player);
      } else {
        cursor.Column += CountOf(values, 0);
      }
      break;
    case 'D': cursor.Column = std::max(cursor.Column - CountOf(values, 0), 0); break;
    case 's': player.Saved = cursor; break;
    case 'u': cursor = player.Saved; break;
    case 'J': EraseDisplay(player, std::max(values[0], 0)); break;
    case 'K': EraseInLine(player, std::max(values[0], 0)); break;
    case 'm': SetColours(player, values); break;
    case 't': SetPabloColour(player, values); break;
    default: break;  // anything else is skipped, never drawn
  }
}

bool IsFinalByte(char c) { return c >= '@' && c <= '~'; }

// The colour number of a pipe code at the start of `text`, or -1.
std::int32_t PipeColour(std::string_view text) {
  if (text.size() < 3 || text[0] != '|' || text[1] < '0' || text[1] > '2' || text[2] < '0' ||
      text[2] > '9') {
    return -1;
  }
  const std::int32_t code = (text[1] - '0') * 10 + (text[2] - '0');
  return code <= 23 ? code : -1;
}

// Mystic's colour numbers are those of video memory; the same change
// spelled as the colour sequence, so that a pipe code and the ESC [ m that
// Mystic sends for it draw alike, reverse video included.
void SetPipeColour(TPlayer& player, std::int32_t code) {
  if (code < 16) {
    SetColours(player, {0, code >= 8 ? 1 : 0, 30 + OtherColourOrder(code & 7)});
  } else {
    SetColours(player, {40 + OtherColourOrder(code - 16)});
  }
}

// Where an operating-system command that starts at `start` (ESC ]) ends:
// at BEL or ESC \, or at the end of the bytes; the index of its last byte.
std::size_t CommandEnd(std::string_view bytes, std::size_t start) {
  for (std::size_t i = start + 2; i < bytes.size(); ++i) {
    if (bytes[i] == 0x07) return i;
    if (bytes[i] == kEsc && i + 1 < bytes.size() && bytes[i + 1] == '\\') return i + 1;
  }
  return bytes.size() - 1;
}

}  // namespace

std::uint8_t OtherColourOrder(std::int32_t colour) {
  static constexpr std::uint8_t kOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kOrder[colour & 7];
}

TRow BlankRow(std::int32_t width) { return TRow(static_cast<std::size_t>(width), TCell{}); }

bool IsBlankCell(const TCell& cell) { return cell.Glyph == ' ' && (cell.Attribute & 0xF0) == 0; }

TPlayer StartPlayer(std::int32_t width) {
  TPlayer player;
  player.Screen.Width = width;
  return player;
}

void Play(TPlayer& player, std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size() && !player.Stopped) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n' || c == '\t') player.AtWrap = false;
    if (c == 0x1A) {
      player.Stopped = true;
    } else if (c == '\r') {
      player.Cursor.Column = 0;
    } else if (c == '\n') {
      NextRow(player);
    } else if (c == '\t') {
      player.Cursor.Column = std::min(player.Cursor.Column + kTabStep, player.Screen.Width - 1);
    } else if (c == kEsc && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < bytes.size() && !IsFinalByte(bytes[end])) ++end;
      if (end < bytes.size()) RunSequence(player, bytes.substr(i + 2, end - i - 2), bytes[end]);
      i = end;
    } else if (c == kEsc && i + 1 < bytes.size() && bytes[i + 1] == ']') {
      i = CommandEnd(bytes, i);  // a window title and the like: nothing to draw
    } else if (c == kEsc) {
      ++i;  // ESC and the byte after it: a sequence this screen does not know
    } else if (const std::int32_t code = player.PipeColours ? PipeColour(bytes.substr(i)) : -1;
               code >= 0) {
      SetPipeColour(player, code);
      i += 2;
    } else {
      PutGlyph(player, c);
    }
    ++i;
  }
}

}  // namespace quillpost
