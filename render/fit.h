// SPDX-License-Identifier: MIT

// How a text fits one variant's report area, told to the sysop: the rows it
// needs beyond the area's (the art below moves down by them), and the lines
// that the hard cut splits inside a word, which Wrap=Words would break at a
// blank instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "config/themes.h"

namespace quillpost {

// A text line (from 1) cut inside a word, after `Column` bytes of it.
struct TWordCut {
  std::int64_t Line = 0;
  std::int64_t Column = 0;
};

// The notes name at most this many lines cut inside a word.
inline constexpr std::size_t kMaxWordCutNotes = 3;

struct TTextFit {
  std::int64_t Rows = 0;       // the rows the text needs
  std::int64_t AreaRows = 0;   // the rows of the report area
  std::vector<TWordCut> Cuts;  // the first kMaxWordCutNotes lines cut inside a word
  std::int64_t MoreCuts = 0;   // the further lines cut so
};

// The text as it goes into the variant (translated), wrapped as the theme
// wraps it. A cut is inside a word when the nearest visible bytes on both
// sides of it (display codes passed over) are no blanks; only the hard cut
// is looked at, since the word wrap cuts only words longer than the width.
TTextFit FitOfText(const TVariant& variant, const TByteArray& text, TWrap wrap);

// What the sysop is told, each line without the "quillpost: " that goes in
// front of it: the rows when the text needs more than the area has, then
// the lines cut inside a word. None for a text that fits.
std::vector<std::string> FitNotes(const TTextFit& fit);

}  // namespace quillpost
