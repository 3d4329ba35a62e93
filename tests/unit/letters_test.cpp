// SPDX-License-Identifier: MIT

// Every letter of a UTF-8 text: each character of code page 437 comes out
// as the byte that list's console conversion turns back into it, every
// stand-in is plain ASCII, and a text that is no UTF-8 is translated as
// the German letters always were.
#include "text/letters.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "test_support.h"
#include "text/german.h"
#include "text/strings.h"

namespace quillpost {
namespace {

std::string Translated(const std::string& text, bool ascii) {
  TByteArray bytes = StringToBytes(text);
  TranslateLetters(bytes, ascii);
  return test::ToString(bytes);
}

std::string German(const std::string& text, bool ascii) {
  TByteArray bytes = StringToBytes(text);
  TranslateGerman(bytes, ascii);
  return test::ToString(bytes);
}

TEST(TranslateLetters, EveryCp437CharacterRoundTripsThroughTheConsole) {
  for (int b = 0x80; b <= 0xFF; ++b) {
    const std::string byte(1, static_cast<char>(b));
    std::string utf8;
    platform::AppendCp437AsUtf8(utf8, byte);
    // A letter beside it, so that the text is more than the one character.
    EXPECT_EQ(Translated("x" + utf8, false), "x" + byte) << "byte " << b;
  }
}

TEST(TranslateLetters, EveryStandInIsPrintableAscii) {
  for (const TLetter& letter : LetterTable()) {
    std::string utf8;
    if (letter.CodePoint < 0x800) {
      utf8 = {static_cast<char>(0xC0 | (letter.CodePoint >> 6)),
              static_cast<char>(0x80 | (letter.CodePoint & 0x3F))};
    } else {
      utf8 = {static_cast<char>(0xE0 | (letter.CodePoint >> 12)),
              static_cast<char>(0x80 | ((letter.CodePoint >> 6) & 0x3F)),
              static_cast<char>(0x80 | (letter.CodePoint & 0x3F))};
    }
    const std::string ascii = Translated(utf8, true);
    ASSERT_FALSE(ascii.empty()) << letter.CodePoint;
    for (char c : ascii) EXPECT_TRUE(c >= 32 && c < 127) << letter.CodePoint;
    // A symbol the code page lacks gets its stand-in in ANSI variants too,
    // a letter with a mark a ? there.
    if (letter.Cp437 == 0) {
      EXPECT_EQ(Translated(utf8, false), IsLetterWithMark(letter.CodePoint) ? "?" : ascii)
          << letter.CodePoint;
    }
  }
}

TEST(TranslateLetters, TheTableIsSortedWithoutRepeats) {
  const auto table = LetterTable();
  for (std::size_t i = 1; i < table.size(); ++i)
    EXPECT_LT(table[i - 1].CodePoint, table[i].CodePoint) << i;
}

struct TLettersCase {
  const char* Name;
  std::string Text;
  std::string Ansi;
  std::string Ascii;
};

TEST(TranslateLetters, WhatBecomesWhat) {
  const TLettersCase cases[] = {
      {"the sysop's line",
       "Caf\xC3\xA9 \xE2\x82\xAC"
       "5 \xE2\x80\x94 na\xC3\xAFve",
       "Caf\x82 EUR5 - na\x8Bve", "Cafe EUR5 - naive"},
      {"German letters as always", "\xC3\xA4\xC3\x84\xC3\xB6\xC3\x96\xC3\xBC\xC3\x9C\xC3\x9F",
       "\x84\x8E\x94\x99\x81\x9A\xE1", "aeAeoeOeueUess"},
      {"letters with a mark: in ANSI variants the code page's own, else ?",
       "\xC3\xB1\xC3\xB8\xC3\xA5\xC5\x82\xC5\xA1\xC3\x80", "\xA4?\x86???", "noalsA"},
      {"box drawing and blocks", "\xE2\x95\x94\xE2\x95\x90\xE2\x94\x80\xE2\x96\x88",
       "\xC9\xCD\xC4\xDB", "+=-#"},
      {"quotes, dashes, ellipsis, non-breaking space",
       "\xE2\x80\x9Ehi\xE2\x80\x9C \xE2\x80\x98x\xE2\x80\x99 a\xE2\x80\x93z\xE2\x80\xA6\xC2\xA0.",
       "\"hi\" 'x' a-z...\xFF.", "\"hi\" 'x' a-z... ."},
      {"one ? for each character neither has", "\xE6\x97\xA5\xF0\x9F\x98\x80\xCE\xB1", "??\xE0",
       "???"},
      {"codes pass through", "|14\x1b[1m\xC3\xA9", "|14\x1b[1m\x82", "|14\x1b[1me"},
  };
  for (const TLettersCase& c : cases) {
    EXPECT_EQ(Translated(c.Text, false), c.Ansi) << c.Name;
    EXPECT_EQ(Translated(c.Text, true), c.Ascii) << c.Name;
  }
}

// Latin-1, CP437, broken UTF-8 (overlong, a surrogate, cut short, above
// U+10FFFF, a stray continuation byte) and plain ASCII: as TranslateGerman.
TEST(TranslateLetters, ATextThatIsNoUtf8IsTranslatedAsBefore) {
  const std::string texts[] = {
      "Caf\xE9 f\xFCr",
      "Gr\x94\xE1"
      "e \xC9",
      "\xC0\x80 \xC3\xA9",
      "\xED\xA0\x80\xC3\xA4",
      "ok \xC3",
      "\xF4\x90\x80\x80\xC3\xA4",
      "\x80\xC3\xBC",
      "plain |07ASCII",
      "",
  };
  for (const std::string& text : texts) {
    EXPECT_FALSE(IsUtf8BeyondAscii(text)) << text;
    for (bool ascii : {false, true})
      EXPECT_EQ(Translated(text, ascii), German(text, ascii)) << text;
  }
  EXPECT_TRUE(IsUtf8BeyondAscii("\xF0\x9F\x98\x80"));
  EXPECT_TRUE(IsUtf8BeyondAscii("a\xEF\xBF\xBF"));
}

}  // namespace
}  // namespace quillpost
