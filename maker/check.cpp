// SPDX-License-Identifier: MIT

#include "maker/check.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "art/art.h"
#include "art/screen.h"
#include "text/sauce.h"
#include "text/strings.h"

namespace quillpost {

namespace {

std::vector<std::string_view> BodyLines(std::string_view body) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start <= body.size()) {
    const std::size_t lf = body.find('\n', start);
    if (lf == std::string_view::npos) {
      if (start < body.size()) lines.push_back(body.substr(start));
      break;
    }
    lines.push_back(body.substr(start, lf - start));
    start = lf + 1;
  }
  return lines;
}

// A line that starts with an absolute cursor position puts itself where it
// belongs, whatever the line before it left the cursor at.
bool StartsWithPosition(std::string_view line) {
  if (line.size() < 3 || line[0] != 27 || line[1] != '[') return false;
  std::size_t i = 2;
  while (i < line.size() && ((line[i] >= '0' && line[i] <= '9') || line[i] == ';')) ++i;
  return i < line.size() && (line[i] == 'H' || line[i] == 'f');
}

}  // namespace

TRowCheck CheckScreenRows(std::string_view bytes, std::int32_t widthWithoutSauce,
                          const std::string& name) {
  const std::optional<TSauce> sauce = ReadSauce(bytes);
  const std::int32_t width =
      sauce ? SauceWidth(*sauce, name).value_or(widthWithoutSauce) : widthWithoutSauce;
  const std::string_view body = bytes.substr(0, std::min(bytes.find(kEndOfFile), bytes.size()));
  const std::vector<std::string_view> lines = BodyLines(body);
  TRowCheck check;
  check.Width = width;
  check.Lines = static_cast<std::int32_t>(lines.size());
  auto fail = [&check](std::size_t index, std::string why) {
    check.BadLine = static_cast<std::int32_t>(index + 1);
    check.Why = std::move(why);
    return check;
  };
  TPlayer player = StartPlayer(width);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto row = static_cast<std::int32_t>(i);  // the row this line must draw on, from 0
    std::string_view line = lines[i];
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const bool positioned = StartsWithPosition(line);
    if (player.Wrapped && player.Cursor.Row == row && !positioned) {
      return fail(i - 1,
                  "it fills the last column, and the next line has no cursor position: "
                  "terminals that wrap at once leave an empty row after it");
    }
    player.Cursor = TCursor{row, 0};
    player.Wrapped = false;
    const std::size_t headSize = positioned ? line.find_first_of("Hf") + 1 : 0;
    Play(player, line.substr(0, headSize));
    if (player.Cursor.Row != row) {
      return fail(i,
                  "it starts with a cursor position on row " + DecimalText(player.Cursor.Row + 1));
    }
    Play(player, line.substr(headSize));
    const bool fullRow =
        player.Wrapped && player.Cursor.Row == row + 1 && player.Cursor.Column == 0;
    if (player.Wrapped && player.Cursor.Row > row && !fullRow) {
      const std::int32_t last =
          player.Cursor.Column == 0 ? player.Cursor.Row - 1 : player.Cursor.Row;
      return fail(i, "it runs on over " + DecimalText(last - row + 1) +
                         " screen rows without a line break");
    }
    if (player.Cursor.Row != row && !fullRow) {
      return fail(i, "it moves the cursor to row " + DecimalText(player.Cursor.Row + 1));
    }
  }
  if (sauce && sauce->TInfo2 > lines.size()) {
    return fail(lines.size(), "the SAUCE record gives " + DecimalText(sauce->TInfo2) +
                                  " rows, but quillpost counts " + DecimalText(check.Lines) +
                                  (check.Lines == 1 ? " line" : " lines") +
                                  ": a report area on the rows after them is refused");
  }
  return check;
}

}  // namespace quillpost
