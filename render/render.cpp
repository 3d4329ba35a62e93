#include "render/render.h"

#include <algorithm>

#include "base/error.h"
#include "config/variants.h"
#include "text/display.h"
#include "text/german.h"
#include "text/strings.h"

namespace quillpost {

namespace {

TLines TranslatedLines(const TByteArray& text, bool asciiMode) {
  TByteArray copy = text;
  TranslateGerman(copy, asciiMode);
  return SplitLines(copy);
}

TStringArr ReportBlock(const TVariant& variant, const TLines& text) {
  const std::int32_t rows = variant.Bottom - variant.Top + 1;
  const std::int32_t width = variant.Right - variant.Left + 1;
  const std::string indent(static_cast<std::size_t>(std::max(variant.Left - 1, 0)), ' ');
  TStringArr block;
  for (const std::string& line : text.Lines) {
    for (std::string& piece : WrapLine(line, width)) block.push_back(indent + piece);
  }
  while (block.size() < static_cast<std::size_t>(rows)) block.push_back(indent);
  return block;
}

}  // namespace

TReportText PrepareReportText(const TByteArray& text) {
  return TReportText{TranslatedLines(text, false), TranslatedLines(text, true)};
}

const TLines& TextFor(const TReportText& text, const TVariant& variant) {
  return IsAsciiTail(variant.Tail) ? text.Ascii : text.Ansi;
}

void CheckReportArea(const std::string& themeName, const TVariant& variant) {
  // The loader never lets such an area through; a caller that builds its own
  // variant gets this answer for a first row below 1 and an inverted area.
  if (!HasReportRows(variant)) {
    Raise("Theme \"" + themeName + "\": empty report area.");
  }
}

TByteArray RenderBulletin(const std::string& themeName, const TVariant& variant,
                          const TLines& blank, const TLines& text) {
  CheckReportArea(themeName, variant);
  if (blank.Lines.size() < static_cast<std::size_t>(variant.Bottom)) {
    Raise("Theme \"" + themeName + "\", " + variant.Tail +
          ": blank template is shorter than Bottom (" + DecimalText(variant.Bottom) +
          " lines): " + variant.BlankPath);
  }
  const TStringArr block = ReportBlock(variant, text);
  const auto extraRows =
      static_cast<std::int32_t>(block.size()) - (variant.Bottom - variant.Top + 1);

  TLines bulletin;
  bulletin.TrailingNewline = blank.TrailingNewline;
  TStringArr& lines = bulletin.Lines;
  lines.reserve(blank.Lines.size() + static_cast<std::size_t>(extraRows));
  const auto top = static_cast<std::size_t>(variant.Top);
  const auto bottom = static_cast<std::size_t>(variant.Bottom);
  lines.insert(lines.end(), blank.Lines.begin(),
               blank.Lines.begin() + static_cast<std::ptrdiff_t>(top - 1));
  lines.insert(lines.end(), block.begin(), block.end());
  for (std::size_t row = bottom; row < blank.Lines.size(); ++row) {
    // Lines below a grown report area must point that many rows lower.
    lines.push_back(extraRows > 0 ? ShiftCursorRow(blank.Lines[row], extraRows) : blank.Lines[row]);
  }
  return JoinLines(bulletin);
}

}  // namespace quillpost
