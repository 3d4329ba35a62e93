// SPDX-License-Identifier: MIT

// The index screen: one entry per bulletin from the theme's IndexLine, cut
// at the area's width as the caller sees it, put into the index template as
// a bulletin's text is put into its template, but never wrapped.
#include "render/index_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/variants.h"
#include "test_support.h"
#include "text/sauce.h"
#include "text/strings.h"

namespace quillpost {
namespace {

TEST(IndexEntry, PutsNumberAndTitleIntoThePattern) {
  const struct {
    const char* Pattern;
    std::int32_t N;
    std::int32_t Highest;
    const char* Title;
    std::int32_t Width;
    const char* Entry;
  } cases[] = {
      {"%N. %T", 3, 9, "News", 40, "3. News"},
      {"%N. %T", 3, 10, "News", 40, " 3. News"},  // aligned to the highest number
      {"%N. %T", 10, 10, "News", 40, "10. News"},
      {"%N. %T", 7, 100, "News", 40, "  7. News"},
      {"%N. %T", 100, 100, "News", 40, "100. News"},
      {"100%% %T %x %", 1, 1, "a%Tb", 40, "100% a%Tb %x %"},  // a title is never read again
      {"%N. %T", 1, 1, "", 40, "1. "},
      {"|14%N|07 %T", 2, 2, "News", 40, "|142|07 News"},
      // Codes take no columns: six visible ones fit; every code stays whole,
      // the reset after the cut too.
      {"|14%N|07 %T|07", 2, 2, "Newsletter", 6, "|142|07 News|07"},
      {"\x1b[1;33m%N\x1b[0m %T", 1, 1, "abcdef", 4, "\x1b[1;33m1\x1b[0m ab"},
      {"%T", 1, 1, "abcdef", 1, "a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IndexEntry(c.Pattern, c.N, c.Highest, c.Title, c.Width), c.Entry) << c.Pattern;
  }
}

// A template of five rows with a report area of rows 2 and 3 from column 3
// on, and a cursor-positioned line below it.
const std::string kTemplate = "MENU\r\nrow2\r\nrow3\r\n\x1b[10;1Hbottom\r\n";

TVariant IndexVariant(std::string_view tail, std::int32_t right = 20) {
  TVariant index;
  index.Index = true;
  index.Tail = std::string(tail);
  index.Width = TailWidth(tail);
  index.BlankPath = "menu.blank" + index.Tail;
  index.Top = 2;
  index.Bottom = 3;
  index.Left = 3;
  index.Right = right;
  return index;
}

std::string Render(const TTheme& theme, const TVariant& index, const std::string& blank,
                   const std::vector<std::string>& titles) {
  return test::ToString(RenderIndexScreen(theme, index, StringToBytes(blank), titles));
}

TEST(RenderIndexScreen, OneRowPerBulletinTheRowsBelowMovedDown) {
  const TTheme theme{"T", {}, {}, "%N. %T"};
  EXPECT_EQ(Render(theme, IndexVariant(".ans"), kTemplate, {"One"}),
            "MENU\r\n  1. One\r\n  \r\n\x1b[10;1Hbottom\r\n");
  EXPECT_EQ(Render(theme, IndexVariant(".ans"), kTemplate, {"a", "b", "c", "d"}),
            "MENU\r\n  1. a\r\n  2. b\r\n  3. c\r\n  4. d\r\n\x1b[12;1Hbottom\r\n");
}

TEST(RenderIndexScreen, WithoutBulletinsTheTemplateStaysAsItIs) {
  const TTheme theme{"T", {}, {}, "%N. %T"};
  const std::string blank = kTemplate + "\x1a" + "COMNT";
  EXPECT_EQ(Render(theme, IndexVariant(".ans"), blank, {}), blank);
}

TEST(RenderIndexScreen, AnEntryLongerInBytesThanTheAreaStaysOnOneRow) {
  // 18 columns, 28 bytes with the codes: cut to the width, never wrapped.
  const TTheme theme{"T", {}, {}, "|14%N|07 |15%T|07"};
  EXPECT_EQ(Render(theme, IndexVariant(".ans", 8), kTemplate, {"Newsletter"}),
            "MENU\r\n  |141|07 |15News|07\r\n  \r\n\x1b[10;1Hbottom\r\n");
}

TEST(RenderIndexScreen, LettersInTheVariantsCharacterSet) {
  // The pattern as the ini holds it (UTF-8), the title as a display file
  // holds it (CP437): an ANSI screen gets CP437, an ASCII one letter pairs.
  const TTheme theme{"T", {}, {}, "%N \xC3\xBC %T"};
  const std::vector<std::string> titles = {
      "Gr\x81\xE1"
      "e"};
  EXPECT_EQ(Render(theme, IndexVariant(".ans"), kTemplate, titles),
            "MENU\r\n  1 \x81 Gr\x81\xE1"
            "e\r\n  \r\n\x1b[10;1Hbottom\r\n");
  EXPECT_EQ(Render(theme, IndexVariant(".asc"), kTemplate, titles),
            "MENU\r\n  1 ue Gruesse\r\n  \r\n\x1b[10;1Hbottom\r\n");
}

TEST(RenderIndexScreen, TheSauceRecordCountsTheRowsAdded) {
  TSauce sauce;
  sauce.TInfo1 = 80;
  sauce.TInfo2 = 4;
  const std::string blank = kTemplate + "\x1a" + WriteSauce(sauce);
  const TTheme theme{"T", {}, {}, "%T"};
  const std::string screen = Render(theme, IndexVariant(".ans"), blank, {"a", "b", "c"});
  const std::optional<TSauce> written = ReadSauce(SplitTrailer(screen).Trailer);
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(written->TInfo2, 5);
}

}  // namespace
}  // namespace quillpost
