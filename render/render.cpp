// SPDX-License-Identifier: MIT

#include "render/render.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "config/variants.h"
#include "text/code_wrap.h"
#include "text/display.h"
#include "text/german.h"
#include "text/letters.h"
#include "text/sauce.h"
#include "text/strings.h"
#include "text/word_wrap.h"

namespace quillpost {

namespace {

TByteArray Translated(const TByteArray& text, bool asciiMode, TLetters letters) {
  TByteArray copy = text;
  if (letters == TLetters::All) {
    TranslateLetters(copy, asciiMode);
  } else {
    TranslateGerman(copy, asciiMode);
  }
  return copy;
}

std::string_view View(const TByteArray& bytes) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The pieces WrapLine cuts a line into, each handed to `visit` in turn:
// `width` bytes each, the last the rest; one empty piece for an empty line;
// but a piece never ends inside a display code (PieceEnd). Or, for a theme
// that wraps words, the pieces of NextWordPiece. Views into the line, so a
// long text is never held twice. A width of 0 leaves the line whole.
template <typename TVisit>
void VisitPieces(std::string_view line, std::size_t width, TWrap wrap, TVisit visit) {
  if (line.empty() || width == 0) return visit(line);
  if (wrap == TWrap::Words) {
    TWordScan words;
    TPiece piece;
    while (NextWordPiece(line, width, words, piece))
      visit(line.substr(piece.Begin, piece.End - piece.Begin));
    return;
  }
  TCodeScan scan;
  for (std::size_t pos = 0; pos < line.size();) {
    const std::size_t end = PieceEnd(line, scan, pos, width);
    visit(line.substr(pos, end - pos));
    pos = end;
  }
}

// Where the lines of a bulletin go: counted only, or appended to the file's
// bytes. Lines are joined with CR LF, as JoinLines joins them.
struct TSizeSink {
  std::uint64_t Size = 0;
  bool Any = false;
  void Line(std::string_view head, std::string_view rest = {}, std::string_view tail = {}) {
    Size += (Any ? 2 : 0) + head.size() + rest.size() + tail.size();
    Any = true;
  }
  void End(bool trailingNewline) {
    if (trailingNewline && Any) Size += 2;
  }
  void Trailer(std::string_view trailer, std::int32_t) { Size += trailer.size(); }
};

struct TBytesSink {
  TByteArray& Bytes;
  bool Any = false;
  void Put(std::string_view text) { Bytes.insert(Bytes.end(), text.begin(), text.end()); }
  void Line(std::string_view head, std::string_view rest = {}, std::string_view tail = {}) {
    if (Any) Put("\r\n");
    Put(head);
    Put(rest);
    Put(tail);
    Any = true;
  }
  void End(bool trailingNewline) {
    if (trailingNewline && Any) Put("\r\n");
  }
  void Trailer(std::string_view trailer, std::int32_t extraRows) {
    Put(UpdateTrailer(trailer, Bytes.size(), extraRows));
  }
};

// Takes the next line off the front of `rest`, cut as SplitLines cuts it;
// false when nothing is left.
bool NextLine(std::string_view& rest, std::string_view& line) {
  if (rest.empty()) return false;
  std::size_t start = 0;
  line = CutLine(rest, start);
  rest.remove_prefix(start);
  return true;
}

// How many lines the template has, counting no further than `enough`.
std::size_t CountLines(std::string_view text, std::size_t enough) {
  std::size_t count = 0;
  std::string_view line;
  while (count < enough && NextLine(text, line)) ++count;
  return count;
}

// The report rows of a template that asks for its side art to stay (the
// maker's mark): each row is the art left of the area up to its first
// column and a cursor save there, then a restore, a move over the area and
// the art right of it. A text line goes after the save, so every row is
// drawn once, top to bottom, and the art beside the area holds on a
// terminal that scrolls. Text lines past the area's rows are put at their
// row, as the template's own rows are.
struct TSideRows {
  std::vector<std::string_view> Rows;
  std::int32_t Top = 0;

  template <typename TSink>
  void Line(TSink& sink, std::size_t k, std::string_view indent, std::string_view piece) const {
    if (k < Rows.size()) {
      constexpr std::string_view kSave = "\x1b[s";
      const std::string_view row = Rows[k];
      const std::size_t save = row.find(kSave);
      const std::size_t cut = save == std::string_view::npos ? row.size() : save + kSave.size();
      sink.Line(row.substr(0, cut), piece, row.substr(cut));
      return;
    }
    const std::string position =
        "\x1b[" + DecimalText(Top + static_cast<std::int64_t>(k)) + ";1H" + std::string(indent);
    sink.Line(position, piece);
  }
};

// One walk over the template and the text that builds the bulletin line by
// line into the sink. Nothing of the size of the text or the template is
// copied: the lines and the pieces are views into them.
template <typename TSink>
void EmitBulletin(const std::string& themeName, const TVariant& variant, std::string_view file,
                  std::string_view text, bool fitted, TWrap wrap, TSink& sink) {
  CheckReportArea(themeName, variant);
  // Everything from the first 0x1A on (end-of-file mark, comments, SAUCE
  // record) never goes through line handling: any byte may stand there.
  const std::string_view blank = file.substr(0, std::min(file.find(kEndOfFile), file.size()));
  const auto top = static_cast<std::size_t>(variant.Top);
  const auto bottom = static_cast<std::size_t>(variant.Bottom);
  if (CountLines(blank, bottom) < bottom) {
    Raise("Theme \"" + themeName + "\", " + variant.Tail + (variant.Index ? ": index" : ": blank") +
          " template is shorter than Bottom (" + DecimalText(variant.Bottom) +
          " lines): " + variant.BlankPath);
  }
  const std::size_t rows = bottom - top + 1;
  const std::int64_t width = std::int64_t{variant.Right} - variant.Left + 1;
  const std::size_t wrapAt = fitted || width < 1 ? 0 : static_cast<std::size_t>(width);
  const std::string indent(static_cast<std::size_t>(std::max(variant.Left - 1, 0)), ' ');

  // The block's length first: the lines below the area move down by it.
  std::size_t blockLines = 0;
  std::string_view rest = text;
  std::string_view line;
  while (NextLine(rest, line)) {
    if (width < 1) Raise("Text area width is too small.");
    VisitPieces(line, wrapAt, wrap, [&](std::string_view) { ++blockLines; });
  }
  const auto extraRows =
      static_cast<std::int32_t>(std::max(blockLines, rows)) - static_cast<std::int32_t>(rows);

  // The template has at least `bottom` lines, checked above.
  std::string_view blankRest = blank;
  for (std::size_t row = 1; row < top && NextLine(blankRest, line); ++row) sink.Line(line);
  const bool sides = AsksForSideArt(file.substr(blank.size()));
  TSideRows sideRows{{}, variant.Top};
  for (std::size_t row = top; row <= bottom; ++row) {
    static_cast<void>(NextLine(blankRest, line));
    if (sides) sideRows.Rows.push_back(line);
  }
  rest = text;
  std::size_t written = 0;
  while (NextLine(rest, line)) {
    VisitPieces(line, wrapAt, wrap, [&](std::string_view piece) {
      if (sides) {
        sideRows.Line(sink, written++, indent, piece);
      } else {
        sink.Line(indent, piece);
      }
    });
  }
  for (std::size_t filled = blockLines; filled < rows; ++filled) {
    if (sides) {
      sink.Line(sideRows.Rows[filled]);
    } else {
      sink.Line(indent);
    }
  }
  // Lines below a grown report area must point that many rows lower.
  while (NextLine(blankRest, line)) {
    if (extraRows > 0) {
      sink.Line(ShiftCursorRow(line, extraRows));
    } else {
      sink.Line(line);
    }
  }
  sink.End(!blank.empty() && blank.back() == '\n');
  if (blank.size() < file.size()) sink.Trailer(file.substr(blank.size()), extraRows);
}

}  // namespace

TReportText PrepareReportText(const TByteArray& text, TLetters letters) {
  return TReportText{Translated(text, false, letters), Translated(text, true, letters)};
}

const TByteArray& TextFor(const TReportText& text, const TVariant& variant) {
  return IsAsciiTail(variant.Tail) ? text.Ascii : text.Ansi;
}

void CheckReportArea(const std::string& themeName, const TVariant& variant) {
  // The loader never lets such an area through; a caller that builds its own
  // variant gets this answer for a first row below 1 and an inverted area.
  if (!HasReportRows(variant)) {
    Raise("Theme \"" + themeName + "\": empty report area.");
  }
}

std::uint64_t BulletinSize(const std::string& themeName, const TVariant& variant,
                           const TByteArray& blank, const TByteArray& text, TWrap wrap) {
  TSizeSink sink;
  EmitBulletin(themeName, variant, View(blank), View(text), false, wrap, sink);
  return sink.Size;
}

TByteArray RenderBulletin(const std::string& themeName, const TVariant& variant,
                          const TByteArray& blank, const TByteArray& text, TWrap wrap) {
  TByteArray bytes;
  // Sized exactly, so a bulletin never holds twice its size while it waits.
  bytes.reserve(static_cast<std::size_t>(BulletinSize(themeName, variant, blank, text, wrap)));
  TBytesSink sink{bytes};
  EmitBulletin(themeName, variant, View(blank), View(text), false, wrap, sink);
  return bytes;
}

TByteArray RenderFittedLines(const std::string& themeName, const TVariant& variant,
                             const TByteArray& blank, const TByteArray& text) {
  TByteArray bytes;
  TBytesSink sink{bytes};
  EmitBulletin(themeName, variant, View(blank), View(text), true, TWrap::Hard, sink);
  return bytes;
}

}  // namespace quillpost
