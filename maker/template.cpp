// SPDX-License-Identifier: MIT

#include "maker/template.h"

#include <string_view>
#include <vector>

#include "base/error.h"
#include "config/variants.h"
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
  std::string sgr = "\x1b[0;";
  if (attribute & kBoldBit) sgr += "1;";
  if (attribute & kBlinkBit) sgr += "5;";
  sgr += '3';
  sgr += static_cast<char>('0' + OtherColourOrder(attribute));
  sgr += ";4";
  sgr += static_cast<char>('0' + OtherColourOrder(attribute >> 4));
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

bool HasSideArt(const std::vector<TRow>& rows, const TArea& area) {
  for (std::int32_t r = area.Top; r <= area.Bottom; ++r) {
    const TRow& row = rows[static_cast<std::size_t>(r - 1)];
    const auto right = static_cast<std::size_t>(area.Right);
    if (VisibleEnd(row, 0, static_cast<std::size_t>(area.Left - 1)) > 0 ||
        VisibleEnd(row, right, row.size()) > right) {
      return true;
    }
  }
  return false;
}

// A report row that keeps the art beside the area, drawn where it stands,
// so that it holds on a terminal that scrolls: the left art padded to the
// area's first column, a saved cursor there, then (restored) a move over
// the area to the right art. quillpost puts the text after the save (the
// mark in the comment block asks it to), so its codes and its length never
// move the right art; every part ends with its colours reset. A save and
// a restore on one row, unlike a CR, mean the same to every terminal and
// to ansilove.
std::string SideRow(const TRow& row, std::int32_t r, const TArea& area) {
  const auto left = static_cast<std::size_t>(area.Left - 1);
  const auto right = static_cast<std::size_t>(area.Right);
  std::string line = Position(r, 1) + std::string(kReset);
  const std::size_t drawn = VisibleEnd(row, 0, left);
  if (drawn > 0) line += AnsiCells(row, 0, left) + std::string(kReset);
  line.append(left - drawn, ' ');
  if (VisibleEnd(row, right, row.size()) > right) {
    line += std::string(kSave) + std::string(kRestore) + "\x1b[" +
            DecimalText(area.Right - area.Left + 1) + "C" + std::string(kReset) +
            AnsiCells(row, right, row.size()) + std::string(kReset);
  }
  return line;
}

std::vector<std::string> AnsiLines(const std::vector<TRow>& rows, const TTemplateForm& form) {
  const std::optional<TArea>& area = form.Area;
  const bool sides = area && HasSideArt(rows, *area);
  std::vector<std::string> lines;
  const auto count = static_cast<std::int32_t>(rows.size());
  for (std::int32_t r = 1; r <= count; ++r) {
    if (InArea(area, r)) {
      // quillpost puts the text here, between the sides when there are any
      lines.push_back(sides ? SideRow(rows[static_cast<std::size_t>(r - 1)], r, *area)
                            : std::string());
      continue;
    }
    // Every row starts at its own place, so that the rows below the area
    // move with a long text and a full row before them does no harm.
    std::string line = Position(r, 1);
    if (area && r == area->Bottom + 1 && !sides) {
      // An empty save and restore where the side art would be, as templates
      // with nothing beside the area have always been written.
      line += std::string(kSave) + std::string(kRestore);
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
  if (area && area->Bottom == count && !sides) {
    // The area ends on the last row: a line after it, so that quillpost
    // counts that row (no line follows a last line break). It starts with a
    // colour, not a position, so that it never moves.
    lines.push_back(std::string(kReset) + std::string(kSave) + std::string(kRestore));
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
  // A last row that shows nothing still counts as a row: quillpost counts
  // no line after the last line break.
  if (lines.back().empty()) lines.back().push_back(' ');
  return lines;
}

// The art's comment block, with the mark after its lines when the report
// rows keep the art beside them.
std::string CommentsFor(const TArt& art, bool sides) {
  std::string block = art.Comments;
  if (!sides) return block;
  if (block.empty()) block = "COMNT";
  if ((block.size() - 5) / 64 >= 255) {
    Raise("The art's SAUCE record has 255 comment lines: there is no room for the template's own.");
  }
  std::string mark(kSideArtMark);
  mark.resize(64, ' ');
  return block + mark;
}

TSauce TemplateSauce(const TArt& art, const TTemplateForm& form, std::size_t bodySize,
                     const std::string& comments) {
  TSauce sauce;
  if (art.Sauce) {
    sauce.Title = art.Sauce->Title;
    sauce.Author = art.Sauce->Author;
    sauce.Group = art.Sauce->Group;
    sauce.Date = art.Sauce->Date;
    sauce.TFlags = art.Sauce->TFlags;
    sauce.TInfoS = art.Sauce->TInfoS;
  }
  sauce.FileSize = static_cast<std::uint32_t>(bodySize);
  sauce.DataType = 1;
  sauce.FileType = form.Ascii ? 0 : 1;
  sauce.TInfo1 = static_cast<std::uint16_t>(form.Width);
  sauce.TInfo2 = static_cast<std::uint16_t>(TemplateRows(art));
  sauce.Comments = static_cast<std::uint8_t>(comments.empty() ? 0 : (comments.size() - 5) / 64);
  return sauce;
}

}  // namespace

std::int32_t TemplateRows(const TArt& art) {
  return std::max<std::int32_t>(static_cast<std::int32_t>(art.Screen.Rows.size()), 1);
}

void CheckTemplateForm(const TArt& art, const TTemplateForm& form) {
  if (art.Width > form.Width) {
    Raise("The art is " + DecimalText(art.Width) + " columns wide; the screen of " +
          DecimalText(form.Width) + " columns cannot hold it: --width " + DecimalText(art.Width) +
          " makes a template that does, --art-width N reads the art at N columns.");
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
    const std::string screen = "The report area " + corners + " lies outside the screen (" +
                               DecimalText(form.Width) + " columns, " + DecimalText(rows) +
                               (rows == 1 ? " row)" : " rows)");
    if (area.Right > form.Width) Raise(screen + ".");
    Raise(screen + ": --rows " + DecimalText(area.Bottom) + " adds blank rows below the art.");
  }
  if (area.Right == form.Width) {
    Raise("The report area " + corners + " ends in the screen's last column (" +
          DecimalText(form.Width) + "): a full row makes terminals wrap. End it at column " +
          DecimalText(form.Width - 1) + " or before.");
  }
}

bool LosesSideArt(const TArt& art, const TTemplateForm& form) {
  return form.Ascii && form.Area && HasSideArt(PlacedRows(art, form), *form.Area);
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
  const bool sides = !form.Ascii && form.Area && HasSideArt(rows, *form.Area);
  const std::string comments = CommentsFor(art, sides);
  return body + kEndOfFile + comments + WriteSauce(TemplateSauce(art, form, body.size(), comments));
}

}  // namespace quillpost
