// SPDX-License-Identifier: MIT

#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace quillpost::platform {
namespace {

struct TCp437Case {
  std::string Bytes;
  std::u16string Text;
  std::string Utf8;
};

TEST(Cp437, TheUpperHalfBecomesItsCharacters) {
  const TCp437Case cases[] = {
      {"Plain |07text\x1b[0m", u"Plain |07text\x1b[0m", "Plain |07text\x1b[0m"},
      {"Gr\x94\xE1"
       "e",
       u"Gr\u00F6\u00DFe",
       "Gr\xC3\xB6\xC3\x9F"
       "e"},
      {"\x84\x8E\x81\x9A", u"\u00E4\u00C4\u00FC\u00DC", "\xC3\xA4\xC3\x84\xC3\xBC\xC3\x9C"},
      {"\x80\xB0\xDB\xFF", u"\u00C7\u2591\u2588\u00A0", "\xC3\x87\xE2\x96\x91\xE2\x96\x88\xC2\xA0"},
      {std::string("\x00\x7F", 2), std::u16string(u"\u0000\u007F", 2), std::string("\x00\x7F", 2)},
      // Past the first eight bytes, which are looked at as one word: a byte
      // of the upper half starting the second word, and one inside the third.
      {"Sysop's \x8E"
       "nderung: ok\x81",
       u"Sysop's \u00C4nderung: ok\u00FC", "Sysop's \xC3\x84nderung: ok\xC3\xBC"},
      {"", u"", ""},
  };
  for (const TCp437Case& c : cases) {
    EXPECT_EQ(Cp437ToUtf16(c.Bytes), c.Text) << c.Bytes;
    std::string utf8;
    AppendCp437AsUtf8(utf8, c.Bytes);
    EXPECT_EQ(utf8, c.Utf8) << c.Bytes;
  }
}

// A screen's cells are glyphs all through: a control byte drawn in a cell
// must show as its glyph, never reach the terminal as a control.
TEST(Cp437, ScreenCellsShowTheControlRangeAsGlyphs) {
  const std::string cells("\x00\x01\x08\x1b\x7f A\xdb", 8);
  EXPECT_EQ(Cp437GlyphsToUtf16(cells), u"\u0020\u263A\u25D8\u2190\u2302 A\u2588");
  std::string utf8;
  AppendCp437GlyphsAsUtf8(utf8, cells);
  EXPECT_EQ(utf8, "\x20\xE2\x98\xBA\xE2\x97\x98\xE2\x86\x90\xE2\x8C\x82 A\xE2\x96\x88");
  std::string bytes;
  AppendCp437GlyphsAsBytes(bytes, cells);
  EXPECT_EQ(bytes, " ???? A\xdb");
}

}  // namespace
}  // namespace quillpost::platform
