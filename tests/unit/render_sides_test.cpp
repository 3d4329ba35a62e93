// SPDX-License-Identifier: MIT

// A template whose comment block carries the maker's mark keeps the art
// beside the report area: each text line goes between the two sides of its
// row, lines past the area's rows are put at their own rows, and a template
// without the mark renders as it always has.
#include <gtest/gtest.h>

#include <string>

#include "config/variants.h"
#include "render/render.h"
#include "test_support.h"
#include "text/sauce.h"
#include "text/strings.h"

namespace quillpost {
namespace {

std::string Trailer(bool marked) {
  std::string mark(kSideArtMark);
  mark.resize(64, ' ');
  const std::string block = "COMNT" + std::string("an artist's comment").append(45, ' ') +
                            (marked ? mark : std::string());
  TSauce sauce;
  sauce.TInfo1 = 80;
  sauce.TInfo2 = 4;
  sauce.Comments = static_cast<std::uint8_t>(marked ? 2 : 1);
  return std::string(1, kEndOfFile) + block + WriteSauce(sauce);
}

std::string Render(const std::string& blank, const std::string& text) {
  TVariant variant;
  variant.Tail = ".ans";
  variant.BlankPath = "bullet.blank.ans";
  variant.Top = 2;
  variant.Bottom = 3;
  variant.Left = 4;
  variant.Right = 8;
  const std::string bytes =
      test::ToString(RenderBulletin("T", variant, StringToBytes(blank), StringToBytes(text)));
  return SplitTrailer(bytes).Body;
}

const std::string kRows =
    "\x1b[1;1Htop\r\n"
    "\x1b[2;1H<< \x1b[s\x1b[u\x1b[5C>>\x1b[0m\r\n"  // both sides
    "\x1b[3;1H<< \r\n"                              // nothing on the right
    "\x1b[4;1Hend";

TEST(RenderSides, TextGoesBetweenTheSidesOfItsRow) {
  const struct {
    std::string Text;
    std::string Body;
  } cases[] = {
      {"ab\r\n",
       "\x1b[1;1Htop\r\n\x1b[2;1H<< \x1b[sab\x1b[u\x1b[5C>>\x1b[0m\r\n\x1b[3;1H<< "
       "\r\n\x1b[4;1Hend"},
      {"abcdefghijkl\r\n",  // past the area's rows: at its own row, the rows below moved down
       "\x1b[1;1Htop\r\n\x1b[2;1H<< \x1b[sabcde\x1b[u\x1b[5C>>\x1b[0m\r\n\x1b[3;1H<< fghij\r\n"
       "\x1b[4;1H   kl\r\n\x1b[5;1Hend"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Render(kRows + Trailer(true), c.Text), c.Body) << c.Text;
  }
  // Without the mark the same rows are a template of the old form: the
  // text takes the whole rows.
  EXPECT_EQ(Render(kRows + Trailer(false), "ab\r\n"),
            "\x1b[1;1Htop\r\n   ab\r\n   \r\n\x1b[4;1Hend");
}

TEST(RenderSides, TheMarkIsALineOfTheCommentBlock) {
  EXPECT_TRUE(AsksForSideArt(Trailer(true)));
  EXPECT_FALSE(AsksForSideArt(Trailer(false)));
  EXPECT_FALSE(AsksForSideArt(std::string(1, kEndOfFile) + std::string(kSideArtMark)));
  EXPECT_FALSE(AsksForSideArt(""));
}

}  // namespace
}  // namespace quillpost
