// SPDX-License-Identifier: MIT

// How a text fits a report area: the rows it needs and the lines the hard
// cut splits inside a word, a display code at the cut passed over; the
// word wrap, which cuts no word that fits, told only its rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/fit.h"
#include "text/strings.h"

namespace quillpost {
namespace {

TVariant FitArea(std::int32_t width, std::int32_t rows) {
  TVariant variant;
  variant.Tail = ".ans";
  variant.Top = 2;
  variant.Bottom = 1 + rows;
  variant.Left = 3;
  variant.Right = 2 + width;
  return variant;
}

struct TFitCase {
  const char* Name;
  std::string Text;
  TWrap Wrap;
  std::int64_t Rows;
  std::vector<std::int64_t> CutLines;  // the lines named as cut inside a word
  std::int64_t More;
};

TEST(FitOfText, RowsAndCutsInsideWords) {
  const TFitCase cases[] = {
      {"fits", "Tit\r\nok\r\n", TWrap::Hard, 2, {}, 0},
      {"an empty line is a row", "Tit\r\n\r\nx\r\n", TWrap::Hard, 3, {}, 0},
      {"cut inside a word", "Tit\r\nabcdefghij\r\n", TWrap::Hard, 4, {2}, 0},
      {"cut before a blank", "Tit\r\nabcd efg\r\n", TWrap::Hard, 3, {}, 0},
      {"cut after a blank", "Tit\r\nabc defg\r\n", TWrap::Hard, 3, {}, 0},
      {"a code at the cut is passed over", "Tit\r\nabcd|07efg\r\n", TWrap::Hard, 4, {2}, 0},
      {"a blank past the code", "Tit\r\nabcd|07 fg\r\n", TWrap::Hard, 4, {}, 0},
      {"three named, the rest counted",
       "T\r\nxxxxxx\r\nxxxxxx\r\nok\r\nxxxxxx\r\nxxxxxx\r\nxxxxxx\r\n",
       TWrap::Hard,
       12,
       {2, 3, 5},
       2},
      {"the word wrap names no cut", "Tit\r\nabcdefghij klm\r\n", TWrap::Words, 5, {}, 0},
  };
  for (const TFitCase& c : cases) {
    const TTextFit fit = FitOfText(FitArea(4, 3), StringToBytes(c.Text), c.Wrap);
    EXPECT_EQ(fit.Rows, c.Rows) << c.Name;
    EXPECT_EQ(fit.AreaRows, 3) << c.Name;
    std::vector<std::int64_t> lines;
    for (const TWordCut& cut : fit.Cuts) {
      lines.push_back(cut.Line);
      EXPECT_EQ(cut.Column, 4) << c.Name;
    }
    EXPECT_EQ(lines, c.CutLines) << c.Name;
    EXPECT_EQ(fit.MoreCuts, c.More) << c.Name;
  }
}

TEST(FitNotes, SaysNothingOfATextThatFits) {
  EXPECT_TRUE(
      FitNotes(FitOfText(FitArea(10, 3), StringToBytes("Title\r\nfits\r\n"), TWrap::Hard)).empty());
  EXPECT_EQ(FitNotes(FitOfText(FitArea(4, 1), StringToBytes("Tit\r\nabc\r\n"), TWrap::Hard)),
            (std::vector<std::string>{
                "the text needs 2 rows; the area has 1, so the art below moves down 1 rows."}));
}

}  // namespace
}  // namespace quillpost
