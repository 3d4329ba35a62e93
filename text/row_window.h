// SPDX-License-Identifier: MIT

// One line of a display file as a terminal draws it on its row, seen
// through a window of columns: what a title is read from when art stands
// beside the report area.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillpost {

struct TRowWindow {
  // The bytes drawn in the window's columns, a blank where nothing is.
  std::string Inside;
  // Whether anything but a blank is drawn outside the window.
  bool DrawsOutside = false;
};

// The line played from column 1: visible bytes take a column each; pipe
// codes, colours and other escapes take none; the cursor moves of a line
// (ESC [ n C, D, G, the column of ESC [ row ; col H or f, save and restore
// with ESC [ s and u, erase in line ESC [ K), CR, backspace and TAB move
// it. Columns run from 1; `left` and `right` are inclusive, left <= right.
TRowWindow ViewRowWindow(std::string_view line, std::int32_t left, std::int32_t right);
// The same into `window`, whose memory one call leaves to the next: list
// reads a title row of every bulletin.
void ViewRowWindowInto(TRowWindow& window, std::string_view line, std::int32_t left,
                       std::int32_t right);

}  // namespace quillpost
