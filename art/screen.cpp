// SPDX-License-Identifier: MIT

#include "art/screen.h"

#include <algorithm>
#include <string>

namespace quillpost {

namespace {

constexpr char kEsc = 27;
constexpr std::int32_t kTabStep = 8;
constexpr std::int32_t kMaxRows = 10000;  // a bound for hostile cursor moves

// ANSI colour numbers (30-37, 40-47) are red-green-blue bits in the other
// order from video memory's blue-green-red.
std::uint8_t VideoColour(std::int32_t ansi) {
  static constexpr std::uint8_t kOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kOrder[ansi & 7];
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

void NextRow(TPlayer& player) {
  player.Cursor.Row = std::min(player.Cursor.Row + 1, kMaxRows - 1);
  player.Cursor.Column = 0;
}

void PutGlyph(TPlayer& player, char glyph) {
  TRow& row = RowAt(player.Screen, player.Cursor.Row);
  row[static_cast<std::size_t>(player.Cursor.Column)] =
      TCell{static_cast<std::uint8_t>(glyph), ShownAttribute(player)};
  if (++player.Cursor.Column >= player.Screen.Width) {
    NextRow(player);
    player.Wrapped = true;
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

void SetColours(TPlayer& player, const std::vector<std::int32_t>& values) {
  for (std::int32_t value : values) {
    auto& a = player.Attribute;
    if (value <= 0) {
      a = kDefaultAttribute;
      player.Reverse = false;
    } else if (value == 1) {
      a = static_cast<std::uint8_t>(a | kBoldBit);
    } else if (value == 5) {
      a = static_cast<std::uint8_t>(a | kBlinkBit);
    } else if (value == 7) {
      player.Reverse = true;
    } else if (value >= 30 && value <= 37) {
      a = static_cast<std::uint8_t>((a & 0xF8) | VideoColour(value - 30));
    } else if (value >= 40 && value <= 47) {
      a = static_cast<std::uint8_t>((a & 0x8F) | (VideoColour(value - 40) << 4));
    }
  }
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
  switch (final) {
    case 'H':
    case 'f':
      cursor.Row = std::min(CountOf(values, 0), kMaxRows) - 1;
      cursor.Column = std::min(CountOf(values, 1), player.Screen.Width) - 1;
      break;
    case 'A': cursor.Row = std::max(cursor.Row - CountOf(values, 0), 0); break;
    case 'B': cursor.Row = std::min(cursor.Row + CountOf(values, 0), kMaxRows - 1); break;
    case 'C': cursor.Column = std::min(cursor.Column + CountOf(values, 0), lastColumn); break;
    case 'D': cursor.Column = std::max(cursor.Column - CountOf(values, 0), 0); break;
    case 's': player.Saved = cursor; break;
    case 'u': cursor = player.Saved; break;
    case 'J': EraseDisplay(player, std::max(values[0], 0)); break;
    case 'K': EraseInLine(player, std::max(values[0], 0)); break;
    case 'm': SetColours(player, values); break;
    default: break;  // anything else is skipped, never drawn
  }
}

bool IsFinalByte(char c) { return c >= '@' && c <= '~'; }

}  // namespace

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
    } else if (c == kEsc) {
      ++i;  // ESC and the byte after it: a sequence this screen does not know
    } else {
      PutGlyph(player, c);
    }
    ++i;
  }
}

}  // namespace quillpost
