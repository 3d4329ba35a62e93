// SPDX-License-Identifier: MIT

#include "text/display.h"

#include <gtest/gtest.h>

#include "text/german.h"
#include "text/lines.h"
#include "text/row_window.h"
#include "text/strings.h"

namespace quillpost {
namespace {

struct TTranslateCase {
  std::string Input;
  std::string Ascii;  // asciiMode = true
  std::string Cp437;  // asciiMode = false
};

class TranslateGermanTest : public ::testing::TestWithParam<TTranslateCase> {};

TEST_P(TranslateGermanTest, TranslatesInBothModes) {
  TByteArray ascii = StringToBytes(GetParam().Input);
  TranslateGerman(ascii, true);
  EXPECT_EQ(BytesToString(ascii), GetParam().Ascii);
  TByteArray cp437 = StringToBytes(GetParam().Input);
  TranslateGerman(cp437, false);
  EXPECT_EQ(BytesToString(cp437), GetParam().Cp437);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TranslateGermanTest,
    ::testing::Values(TTranslateCase{"\x84\x84", "aeae", "\x84\x84"},
                      TTranslateCase{"\xE4", "ae", "\x84"},
                      TTranslateCase{"\xC3\xA4", "ae", "\x84"},
                      // All seven letters in UTF-8, Latin-1 and CP437.
                      TTranslateCase{"\xC3\xA4\xC3\x84\xC3\xB6\xC3\x96\xC3\xBC\xC3\x9C\xC3\x9F",
                                     "aeAeoeOeueUess", "\x84\x8E\x94\x99\x81\x9A\xE1"},
                      TTranslateCase{"\xE4\xC4\xF6\xD6\xFC\xDC\xDF", "aeAeoeOeueUess",
                                     "\x84\x8E\x94\x99\x81\x9A\xE1"},
                      TTranslateCase{"\x84\x8E\x94\x99\x81\x9A\xE1", "aeAeoeOeueUess",
                                     "\x84\x8E\x94\x99\x81\x9A\xE1"},
                      // e acute is no German letter: blanks in ASCII, untouched in CP437.
                      TTranslateCase{"\xC3\xA9", "  ", "\xC3\xA9"},
                      // An unlisted pair is judged byte by byte.
                      TTranslateCase{"\xC4\x81", "Aeue", "\x8E\x81"},
                      TTranslateCase{"x\xC3", "x ", "x\xC3"}, TTranslateCase{"", "", ""},
                      TTranslateCase{"\x1b[1m|15a\r\n", "\x1b[1m|15a\r\n", "\x1b[1m|15a\r\n"}));

TEST(TranslateGerman, AsciiModeLeavesNoHighByte) {
  TByteArray all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<std::uint8_t>(b));
  TranslateGerman(all, true);
  for (std::uint8_t b : all) EXPECT_LT(b, 128);
}

struct TStripCase {
  std::string Line;
  std::string Visible;
};

class StripDisplayCodesTest : public ::testing::TestWithParam<TStripCase> {};

TEST_P(StripDisplayCodesTest, KeepsOnlyVisibleText) {
  EXPECT_EQ(StripDisplayCodes(GetParam().Line), GetParam().Visible);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StripDisplayCodesTest,
    ::testing::Values(TStripCase{"\x1b[1;1H|16|CL|01Hello", "Hello"}, TStripCase{"A\aB", "AB"},
                      TStripCase{"|16  Hello  ", "  Hello  "}, TStripCase{"|cl|G1", "|cl|G1"},
                      TStripCase{"ab|", "ab|"}, TStripCase{"ab|1", "ab|1"}, TStripCase{"|FZx", "x"},
                      TStripCase{"|GZx", "|GZx"}, TStripCase{"|0zx", "|0zx"},
                      TStripCase{std::string("a\0b\x7F", 4), std::string("a\0b\x7F", 4)},
                      TStripCase{"ok\x1b[1;31", "ok"}, TStripCase{"\x1bMx", "x"},
                      TStripCase{"x\x1b", "x"}, TStripCase{"\x1b[1~}Az", "z"},
                      TStripCase{"\x1b[@x", "x"}, TStripCase{"\x1b[1\\x", "x"},
                      TStripCase{"\x1b[0;1;33mTitle", "Title"}, TStripCase{"\t\r\n\x1f", ""},
                      TStripCase{"\xB3\xC4 box", "\xB3\xC4 box"}));

struct TShiftCase {
  std::string Line;
  std::int32_t Offset;
  std::string Shifted;
};

class ShiftCursorRowTest : public ::testing::TestWithParam<TShiftCase> {};

TEST_P(ShiftCursorRowTest, MovesOnlyTheLeadingRow) {
  EXPECT_EQ(ShiftCursorRow(GetParam().Line, GetParam().Offset), GetParam().Shifted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShiftCursorRowTest,
    ::testing::Values(TShiftCase{"\x1b[5;10H", 3, "\x1b[8;10H"},
                      TShiftCase{"\x1b[5H", 3, "\x1b[8H"}, TShiftCase{"\x1b[12d", 3, "\x1b[15d"},
                      TShiftCase{"\x1b[7;1fX", 3, "\x1b[10;1fX"},
                      TShiftCase{"\x1b[05;10H", 3, "\x1b[8;10H"},
                      TShiftCase{"\x1b[20;1Hfoot\x1b[3;4H", 2, "\x1b[22;1Hfoot\x1b[3;4H"},
                      TShiftCase{"\x1b[2;\" .:?5H", 1, "\x1b[3;\" .:?5H"},
                      TShiftCase{"\x1b[2147483647H", 1, "\x1b[2147483648H"},
                      // Unchanged.
                      TShiftCase{"\x1b[5;10H", 0, "\x1b[5;10H"}, TShiftCase{"\x1b[H", 3, "\x1b[H"},
                      TShiftCase{"\x1b[;5H", 3, "\x1b[;5H"}, TShiftCase{"\x1b[5A", 3, "\x1b[5A"},
                      TShiftCase{"\x1b[5;1m", 3, "\x1b[5;1m"}, TShiftCase{"\x1b[5", 3, "\x1b[5"},
                      TShiftCase{"x\x1b[5H", 3, "x\x1b[5H"}, TShiftCase{"\x1b[0m", 3, "\x1b[0m"},
                      TShiftCase{"|15\x1b[5H", 3, "|15\x1b[5H"},
                      TShiftCase{"\x1b[2147483648H", 3, "\x1b[2147483648H"},
                      TShiftCase{"\x1b[5;", 3, "\x1b[5;"}));

// A row seen through the columns 5..9, as a caller's terminal draws it.
TEST(ViewRowWindow, ShowsWhatIsDrawnInTheWindowAndTellsWhatIsBesideIt) {
  struct TCase {
    std::string Line;
    std::string Inside;
    bool Outside;
  };
  const TCase cases[] = {
      {"    Title", "Title", false},
      {"    Title and more", "Title", true},
      {"\x1b[1;33m|14    Ti|07tle", "Title", false},
      // The maker's side-art row: art, a save, the text, a restore, a move
      // over the area and the art right of it.
      {"\xdb\xdb\xb1 \x1b[sHi\x1b[u\x1b[5C\xb0", "Hi   ", true},
      {"\xdb   \x1b[s\x1b[u\x1b[5C", "     ", true},
      {"\x1b[3;5HTitle", "Title", false},
      {"\x1b[4CTi\x1b[2Dxtle", "xtle ", false},
      {"xxxxxxxx\rabcdTitle", "Title", true},
      {"\tTitle", "    T", true},  // a TAB goes on to column 9
      {"    ABCDE\x1b[4G\x1b[K", "     ", false},
      {"\x1b[99999999999CX", "     ", true},
      {"\x1b[9999", "     ", false},
  };
  for (const TCase& c : cases) {
    const TRowWindow window = ViewRowWindow(c.Line, 5, 9);
    EXPECT_EQ(window.Inside, c.Inside) << c.Line;
    EXPECT_EQ(window.DrawsOutside, c.Outside) << c.Line;
  }
}

}  // namespace
}  // namespace quillpost
