// SPDX-License-Identifier: MIT

#include "text/word_wrap.h"

#include "base/error.h"
#include "text/display.h"

namespace quillpost {

namespace {

constexpr char kBlank = ' ';

// Every piece after a line's first starts at its first byte that is no
// blank; a line that has only blanks left has no more pieces.
void StartAfterBlanks(std::string_view line, TWordScan& scan, std::size_t from) {
  while (from < line.size() && line[from] == kBlank) ++from;
  scan.Begin = from;
  if (from >= scan.Scanned) {
    scan.Scanned = from;
    scan.Columns = 0;
    scan.HasText = false;
  }
  scan.Done = from == line.size();
}

}  // namespace

bool NextWordPiece(std::string_view line, std::size_t width, TWordScan& scan, TPiece& piece) {
  if (scan.Done) return false;
  // The start of the last run of blanks in the piece that a break may use,
  // and the piece's columns before it. Only runs that follow some text of
  // the piece count, so an indent is never a break.
  bool broken = false;
  std::size_t breakAt = 0;
  std::size_t columnsBefore = 0;
  // Whether the byte before is a blank outside any code: a run of blanks
  // starts where it is not. Nothing read before Scanned ends in one (a
  // piece starts after the blanks, or past its break's run).
  bool afterBlank = false;
  while (scan.Scanned < line.size()) {
    const std::size_t at = scan.Scanned;
    const std::size_t code = DisplayCodeLength(line, at);
    if (code > 0) {
      scan.Scanned += code;
      afterBlank = false;
      continue;
    }
    const bool blank = line[at] == kBlank;
    if (blank && scan.HasText && !afterBlank) {
      broken = true;
      breakAt = at;
      columnsBefore = scan.Columns;
    }
    if (scan.Columns + 1 > width) {
      if (broken) {
        piece = {scan.Begin, breakAt};
        // What was read past the blanks holds no blank (a later run would
        // have been the break): its columns are known without reading it
        // again.
        std::size_t next = breakAt;
        while (next < line.size() && line[next] == kBlank) ++next;
        if (next <= scan.Scanned) {
          scan.Columns -= columnsBefore + (next - breakAt);
          scan.HasText = scan.Columns > 0;
          scan.Begin = next;
          scan.Done = next == line.size();
        } else {
          StartAfterBlanks(line, scan, next);
        }
      } else {
        piece = {scan.Begin, at};
        StartAfterBlanks(line, scan, at);
      }
      return true;
    }
    ++scan.Columns;
    if (!blank) scan.HasText = true;
    afterBlank = blank;
    ++scan.Scanned;
  }
  piece = {scan.Begin, line.size()};
  scan.Done = true;
  return true;
}

TStringArr WrapWords(std::string_view line, std::int32_t width) {
  if (width < 1) Raise("Text area width is too small.");
  TStringArr pieces;
  TWordScan scan;
  TPiece piece;
  while (NextWordPiece(line, static_cast<std::size_t>(width), scan, piece))
    pieces.emplace_back(line.substr(piece.Begin, piece.End - piece.Begin));
  return pieces;
}

}  // namespace quillpost
