// SPDX-License-Identifier: MIT

#include "text/row_window.h"

#include <algorithm>
#include <array>

#include "text/display.h"

namespace quillpost {

namespace {

constexpr char kEsc = 27;
// Far beyond the widest screen: a move that goes further only leaves the
// window, and no count can overflow.
constexpr std::int64_t kFarColumn = 1 << 20;

// The first two numeric parameters of a sequence (ESC [ ... final), 0 where
// one is not given.
std::array<std::int64_t, 2> Parameters(std::string_view sequence) {
  std::array<std::int64_t, 2> values{0, 0};
  std::size_t index = 0;
  for (std::size_t i = 2; i + 1 < sequence.size() && index < values.size(); ++i) {
    const char c = sequence[i];
    if (c >= '0' && c <= '9') {
      values[index] = std::min(values[index] * 10 + (c - '0'), kFarColumn);
    } else if (c == ';') {
      ++index;
    }
  }
  return values;
}

struct TCursor {
  std::int64_t Column = 1;
  std::int64_t Saved = 1;
  TRowWindow& Window;
  std::int64_t Left;
  std::int64_t Right;

  void Erase(std::int64_t from, std::int64_t to) {
    for (std::int64_t c = std::max(from, Left); c <= std::min(to, Right); ++c) {
      Window.Inside[static_cast<std::size_t>(c - Left)] = ' ';
    }
  }

  void Draw(char byte) {
    if (Column >= Left && Column <= Right) {
      Window.Inside[static_cast<std::size_t>(Column - Left)] = byte;
    } else if (byte != ' ') {
      Window.DrawsOutside = true;
    }
    Column = std::min(Column + 1, kFarColumn);
  }

  void Sequence(std::string_view sequence) {
    const char final = sequence.back();
    const std::array<std::int64_t, 2> p = Parameters(sequence);
    const std::int64_t count = std::max<std::int64_t>(p[0], 1);
    switch (final) {
      case 'C': Column = std::min(Column + count, kFarColumn); break;
      case 'D': Column = std::max<std::int64_t>(Column - count, 1); break;
      case 'G': Column = count; break;
      case 'H':
      case 'f': Column = std::max<std::int64_t>(p[1], 1); break;
      case 's': Saved = Column; break;
      case 'u': Column = Saved; break;
      case 'K':
        if (p[0] == 0) Erase(Column, Right);
        if (p[0] == 1) Erase(Left, Column);
        if (p[0] == 2) Erase(Left, Right);
        break;
      default: break;  // colours and the rest draw nothing here
    }
  }

  void Control(char byte) {
    if (byte == '\r') Column = 1;
    if (byte == '\b') Column = std::max<std::int64_t>(Column - 1, 1);
    if (byte == '\t') Column = std::min((Column - 1) / 8 * 8 + 9, kFarColumn);
  }
};

}  // namespace

TRowWindow ViewRowWindow(std::string_view line, std::int32_t left, std::int32_t right) {
  TRowWindow window;
  ViewRowWindowInto(window, line, left, right);
  return window;
}

void ViewRowWindowInto(TRowWindow& window, std::string_view line, std::int32_t left,
                       std::int32_t right) {
  window.Inside.assign(static_cast<std::size_t>(std::max(right - left + 1, 0)), ' ');
  window.DrawsOutside = false;
  TCursor cursor{.Window = window, .Left = left, .Right = right};
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t code = DisplayCodeLength(line, i);
    if (code == 0) {
      cursor.Draw(line[i]);
      ++i;
      continue;
    }
    const std::string_view piece = line.substr(i, code);
    if (piece.size() > 2 && piece[0] == kEsc && piece[1] == '[') {
      cursor.Sequence(piece);
    } else if (piece.size() == 1) {
      cursor.Control(piece[0]);
    }
    i += code;
  }
}

}  // namespace quillpost
