// SPDX-License-Identifier: MIT

#include "render/fit.h"

#include <string_view>

#include "config/variants.h"
#include "text/code_wrap.h"
#include "text/display.h"
#include "text/lines.h"
#include "text/strings.h"
#include "text/word_wrap.h"

namespace quillpost {

namespace {

// The pieces of the hard cut, and whether one of its cuts falls inside a
// word: the first such cut's column, 0 when none does.
std::int64_t HardPieces(std::string_view line, std::size_t width, std::int64_t& pieces) {
  if (line.empty()) {
    ++pieces;
    return 0;
  }
  TCodeScan scan;
  std::size_t cut = PieceEnd(line, scan, 0, width);
  ++pieces;
  std::int64_t inside = 0;
  // The last visible byte before the next cut, read left to right: codes
  // are found as the stripping finds them.
  char before = ' ';
  bool pending = false;  // a cut after a visible non-blank, its byte after not yet seen
  std::size_t pendingAt = 0;
  for (std::size_t pos = 0; pos < line.size();) {
    if (pos >= cut) {
      if (inside == 0 && before != ' ') {
        pending = true;
        pendingAt = cut;
      }
      cut = PieceEnd(line, scan, cut, width);
      ++pieces;
      continue;
    }
    const std::size_t code = DisplayCodeLength(line, pos);
    if (code > 0) {
      pos += code;
      continue;
    }
    if (pending) {
      if (line[pos] != ' ') inside = static_cast<std::int64_t>(pendingAt);
      pending = false;
    }
    before = line[pos];
    ++pos;
  }
  return inside;
}

std::int64_t WordPieces(std::string_view line, std::size_t width) {
  std::int64_t pieces = 0;
  TWordScan scan;
  TPiece piece;
  while (NextWordPiece(line, width, scan, piece)) ++pieces;
  return pieces;
}

}  // namespace

TTextFit FitOfText(const TVariant& variant, const TByteArray& text, TWrap wrap) {
  TTextFit fit;
  fit.AreaRows = std::int64_t{variant.Bottom} - variant.Top + 1;
  const std::int64_t width = std::int64_t{variant.Right} - variant.Left + 1;
  if (width < 1) return fit;
  const std::string_view all(reinterpret_cast<const char*>(text.data()), text.size());
  std::size_t start = 0;
  std::int64_t number = 0;
  while (start < all.size()) {
    const std::string_view line = CutLine(all, start);
    ++number;
    if (wrap == TWrap::Words) {
      fit.Rows += WordPieces(line, static_cast<std::size_t>(width));
      continue;
    }
    const std::int64_t inside = HardPieces(line, static_cast<std::size_t>(width), fit.Rows);
    if (inside == 0) continue;
    if (fit.Cuts.size() < kMaxWordCutNotes) {
      fit.Cuts.push_back({number, inside});
    } else {
      ++fit.MoreCuts;
    }
  }
  return fit;
}

std::vector<std::string> FitNotes(const TTextFit& fit) {
  std::vector<std::string> notes;
  if (fit.Rows > fit.AreaRows) {
    notes.push_back("the text needs " + DecimalText(fit.Rows) + " rows; the area has " +
                    DecimalText(fit.AreaRows) + ", so the art below moves down " +
                    DecimalText(fit.Rows - fit.AreaRows) + " rows.");
  }
  for (const TWordCut& cut : fit.Cuts) {
    notes.push_back("line " + DecimalText(cut.Line) + " is cut inside a word at column " +
                    DecimalText(cut.Column) + "; Wrap=Words breaks at blanks.");
  }
  if (fit.MoreCuts > 0) notes.push_back("... and " + DecimalText(fit.MoreCuts) + " more.");
  return notes;
}

}  // namespace quillpost
