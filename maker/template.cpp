// SPDX-License-Identifier: MIT

#include "maker/template.h"

#include <string_view>
#include <vector>

#include "base/error.h"
#include "maker/ascii.h"
#include "text/strings.h"

namespace quillpost {

namespace {

constexpr std::string_view kReset = "\x1b[0m";
constexpr std::string_view kSave = "\x1b[s";
constexpr std::string_view kRestore = "\x1b[u";
constexpr std::string_view kCrLf = "\r\n";

std::string Position(std::int32_t row, std::int32_t column) {
  return "\x1b[" + DecimalText(row) + ";" + DecimalText(column) + "H";
}

// The colours of one attribute from a reset on, so that a line never
// depends on the colours that an earlier line left behind.
std::string Colours(std::uint8_t attribute) {
  static constexpr char kAnsiDigit[8] = {'0', '4', '2', '6', '1', '5', '3', '7'};
  std::string sgr = "\x1b[0;";
  if (attribute & kBoldBit) sgr += "1;";
  if (attribute & kBlinkBit) sgr += "5;";
  sgr += '3';
  sgr += kAnsiDigit[attribute & 0x07];
  sgr += ";4";
  sgr += kAnsiDigit[(attribute >> 4) & 0x07];
  sgr += 'm';
  return sgr;
}

// The art's rows placed on the output screen: shifted right when centred.
std::vector<TRow> PlacedRows(const TArt& art, const TTemplateForm& form) {
  const std::int32_t offset = form.Center ? (form.Width - art.Width) / 2 : 0;
  std::vector<TRow> rows(static_cast<std::size_t>(TemplateRows(art)), BlankRow(form.Width));
  for (std::size_t r = 0; r < art.Screen.Rows.size(); ++r) {
    const TRow& source = art.Screen.Rows[r];
    for (std::size_t c = 0; c < source.size(); ++c) {
      rows[r][c + static_cast<std::size_t>(offset)] = source[c];
    }
  }
  return rows;
}

// One past the last cell of [from, to) that shows something; `from` when none does.
std::size_t VisibleEnd(const TRow& row, std::size_t from, std::size_t to) {
  while (to > from && IsBlankCell(row[to - 1])) --to;
  return to;
}

// The cells [from, to) with their colours, blanks at the end left out.
std::string AnsiCells(const TRow& row, std::size_t from, std::size_t to) {
  std::string text;
  std::uint8_t current = kDefaultAttribute;
  for (std::size_t c = from; c < VisibleEnd(row, from, to); ++c) {
    if (row[c].Attribute != current) {
      current = row[c].Attribute;
      text += Colours(current);
    }
    text += static_cast<char>(row[c].Glyph);
  }
  return text;
}

bool InArea(const std::optional<TArea>& area, std::int32_t row) {
  return area && row >= area->Top && row <= area->Bottom;
}

// The art left and right of the report area on its rows, drawn at their
// places; in the bulletin this comes after the text, whose indent has
// blanked the left part and whose rows quillpost wrote without the right.
std::string AreaSides(const std::vector<TRow>& rows, const TArea& area) {
  std::string text;
  for (std::int32_t r = area.Top; r <= area.Bottom; ++r) {
    const TRow& row = rows[static_cast<std::size_t>(r - 1)];
    const auto left = static_cast<std::size_t>(area.Left - 1);
    const auto right = static_cast<std::size_t>(area.Right);
    if (VisibleEnd(row, 0, left) > 0)
      text += Position(r, 1) + std::string(kReset) + AnsiCells(row, 0, left);
    if (VisibleEnd(row, right, row.size()) > right) {
      text += Position(r, area.Right + 1) + std::string(kReset) + AnsiCells(row, right, row.size());
    }
  }
  return text;
}

std::vector<std::string> AnsiLines(const std::vector<TRow>& rows, const TTemplateForm& form) {
  const std::optional<TArea>& area = form.Area;
  std::vector<std::string> lines;
  const auto count = static_cast<std::int32_t>(rows.size());
  for (std::int32_t r = 1; r <= count; ++r) {
    if (InArea(area, r)) {
      lines.emplace_back();  // quillpost puts the text here
      continue;
    }
    // Every row starts at its own place, so that the rows below the area
    // move with a long text and a full row before them does no harm.
    std::string line = Position(r, 1);
    if (area && r == area->Bottom + 1) {
      line += std::string(kSave) + AreaSides(rows, *area) + std::string(kRestore);
    }
    const TRow& row = rows[static_cast<std::size_t>(r - 1)];
    std::string cells = AnsiCells(row, 0, row.size());
    // A row that shows nothing still counts as a row of the picture.
    if (r == count && cells.empty()) cells.push_back(' ');
    line += std::string(kReset) + cells;
    if (area && r == area->Top - 1) {
      // Back to this row's start, so that the CR LF brings the text to
      // column 1 of the area's first row, whatever the terminal's wrap rule.
      line += std::string(kReset) + Position(r, 1);
    }
    lines.push_back(std::move(line));
  }
  if (area && area->Bottom == count) {
    // Nothing below the area to carry its sides: a line of its own, which
    // starts with a colour, not a position, so that it never moves.
    lines.push_back(std::string(kReset) + std::string(kSave) + AreaSides(rows, *area) +
                    std::string(kRestore));
  }
  return lines;
}

// Plain rows one column short of the screen, so that no row makes a
// terminal wrap. The report rows stay empty: without cursor positions the
// art beside the area cannot be drawn again after the text.
std::vector<std::string> AsciiLines(const std::vector<TRow>& rows, const TTemplateForm& form) {
  std::vector<std::string> lines;
  const auto count = static_cast<std::int32_t>(rows.size());
  for (std::int32_t r = 1; r <= count; ++r) {
    std::string line;
    if (!InArea(form.Area, r)) {
      const TRow& row = rows[static_cast<std::size_t>(r - 1)];
      for (std::size_t c = 0; c + 1 < row.size(); ++c) line += AsciiGlyph(row[c].Glyph);
      line.erase(line.find_last_not_of(' ') + 1);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

TSauce TemplateSauce(const TArt& art, const TTemplateForm& form, std::size_t bodySize) {
  TSauce sauce;
  if (art.Sauce) {
    sauce.Title = art.Sauce->Title;
    sauce.Author = art.Sauce->Author;
    sauce.Group = art.Sauce->Group;
    sauce.Date = art.Sauce->Date;
    sauce.TFlags = form.Ascii ? std::uint8_t{0} : art.Sauce->TFlags;
    sauce.TInfoS = art.Sauce->TInfoS;
  }
  sauce.FileSize = static_cast<std::uint32_t>(bodySize);
  sauce.DataType = 1;
  sauce.FileType = form.Ascii ? 0 : 1;
  sauce.TInfo1 = static_cast<std::uint16_t>(form.Width);
  sauce.TInfo2 = static_cast<std::uint16_t>(TemplateRows(art));
  return sauce;
}

}  // namespace

std::int32_t TemplateRows(const TArt& art) {
  return std::max<std::int32_t>(static_cast<std::int32_t>(art.Screen.Rows.size()), 1);
}

void CheckTemplateForm(const TArt& art, const TTemplateForm& form) {
  if (art.Width > form.Width) {
    Raise("The art is " + DecimalText(art.Width) + " columns wide; the screen of " +
          DecimalText(form.Width) + " columns cannot hold it.");
  }
  if (!form.Area) return;
  const TArea& area = *form.Area;
  const std::int32_t rows = TemplateRows(art);
  const std::string corners = DecimalText(area.Left) + "," + DecimalText(area.Top) + " to " +
                              DecimalText(area.Right) + "," + DecimalText(area.Bottom);
  if (area.Left < 1 || area.Top < 1 || area.Right < area.Left || area.Bottom < area.Top) {
    Raise("The report area " + corners +
          " is no rectangle: Coord1 is its top-left corner, Coord2 its bottom-right one.");
  }
  if (area.Right > form.Width || area.Bottom > rows) {
    Raise("The report area " + corners + " lies outside the screen (" + DecimalText(form.Width) +
          " columns, " + DecimalText(rows) + " rows).");
  }
  if (area.Right == form.Width) {
    Raise("The report area " + corners + " ends in the screen's last column (" +
          DecimalText(form.Width) + "): a full row makes terminals wrap. End it at column " +
          DecimalText(form.Width - 1) + " or before.");
  }
}

std::string WriteTemplate(const TArt& art, const TTemplateForm& form) {
  CheckTemplateForm(art, form);
  const std::vector<TRow> rows = PlacedRows(art, form);
  const std::vector<std::string> lines =
      form.Ascii ? AsciiLines(rows, form) : AnsiLines(rows, form);
  std::string body;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) body += kCrLf;
    body += lines[i];
  }
  return body + kEndOfFile + WriteSauce(TemplateSauce(art, form, body.size()));
}

}  // namespace quillpost
