// SPDX-License-Identifier: MIT

// The records a loaded configuration is held in: the themes of a board as
// quillpost.ini describes them, each with its template variants.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillpost {

// One variant of one theme. Rows are line numbers of the template, columns
// byte positions in a line, both from 1; the report area is inclusive.
struct TVariant {
  std::string BlankPath;  // full path of the blank template
  std::string Dir;        // directory of BlankPath, ending with a delimiter
  std::string Tail;       // ".ans", ".c132.ans", ...
  std::int32_t Width = 80;
  std::int32_t Top = 0;
  std::int32_t Bottom = 0;
  std::int32_t Left = 0;
  std::int32_t Right = 0;
  bool Index = false;  // an index template: the messages about it say so
};

// How a text line longer than the report area is cut: at the area's width
// (what a board without the key gets), or at the last blank that lets the
// piece fit, as the caller sees it.
enum class TWrap { Hard, Words };

// Which characters beyond ASCII a text's letters are written as: the German
// letters alone (what a board without the key gets), or every character of
// a UTF-8 text that the variant can show.
enum class TLetters { German, All };

struct TTheme {
  std::string Name;                // the section name
  std::vector<TVariant> Variants;  // 4 or 6, entry i being variant i
  // The index templates, in variant order: any of the six variants may have
  // one, and a theme without any writes no index screen.
  std::vector<TVariant> Indexes{};
  std::string IndexLine{};  // one line of the index per bulletin: %N, %T, %%
  TWrap Wrap = TWrap::Hard;
  TLetters Letters = TLetters::German;
};

using TThemeArr = std::vector<TTheme>;

}  // namespace quillpost
