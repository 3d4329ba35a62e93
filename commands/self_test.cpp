// SPDX-License-Identifier: MIT

// The built-in checks: every primitive against vectors whose answers are
// fixed, and one bulletin rendered as new renders it, so a broken build
// shows itself on the sysop's own machine.
#include "base/error.h"
#include "commands/commands.h"
#include "config/variants.h"
#include "platform/platform.h"
#include "render/render.h"
#include "text/display.h"
#include "text/german.h"
#include "text/letters.h"
#include "text/lines.h"
#include "text/sauce.h"
#include "text/sha256.h"
#include "text/strings.h"
#include "text/word_wrap.h"

namespace quillpost {

namespace {

void Check(bool passed, const char* failureMessage) {
  if (!passed) Raise(failureMessage);
}

void CheckSha256() {
  Check(Sha256Hex({}) == "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
        "SHA-256 empty-message self-test failed.");
  Check(Sha256Hex(StringToBytes("abc")) ==
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
        "SHA-256 short-message self-test failed.");
  platform::WriteOutLine("PASS SHA-256 empty and abc vectors.");
}

void CheckBlankNaming() {
  Check(BlankTail("bullet.blank.c132.ans") == ".c132.ans", "BlankTail self-test failed.");
  Check(BlankTail("my.blank.ans") == ".ans", "BlankTail base self-test failed.");
  Check(TailWidth(".c132.ans") == 132, "TailWidth self-test failed.");
  Check(TailWidth(".asc") == 80, "TailWidth base self-test failed.");
  platform::WriteOutLine("PASS blank naming arithmetic.");
}

void CheckLineSplitting() {
  const TLines both = SplitLines(StringToBytes("a\r\nb\n"));
  Check(both.Lines == TStringArr{"a", "b"} && both.TrailingNewline, "SplitLines self-test failed.");
  const TLines open = SplitLines(StringToBytes("a\r\nb"));
  Check(open.Lines.size() == 2 && !open.TrailingNewline, "SplitLines trailing self-test failed.");
  const TLines single = SplitLines(StringToBytes("one"));
  Check(single.Lines == TStringArr{"one"}, "SplitLines single self-test failed.");
  platform::WriteOutLine("PASS line splitting.");
}

// WrapLine is the plain cut; a bulletin is wrapped by the renderer, which
// never cuts a display code. So the group also renders a fixed text into a
// fixed template: umlauts translated, a pipe code that a plain cut would
// split, the text longer than the area (the cursor row below it moves
// down), and the SAUCE record's size and row count brought up to date.
void CheckRenderedWrap() {
  TSauce sauce;
  sauce.TInfo1 = 80;
  sauce.TInfo2 = 4;
  const std::string blank = "\x1b[0;1;34mTop\r\n|      |\r\n|      |\r\n\x1b[5;1HEnd\r\n" +
                            std::string(1, kEndOfFile) + WriteSauce(sauce);
  TVariant variant;
  variant.Tail = ".ans";
  variant.Top = 2;
  variant.Bottom = 3;
  variant.Left = 2;
  variant.Right = 7;
  const TReportText text =
      PrepareReportText(StringToBytes("Gr\xc3\xbc\xc3\x9f"
                                      "e|12bunt\r\nzwei\r\n"));
  const TByteArray bulletin =
      RenderBulletin("self-test", variant, StringToBytes(blank), TextFor(text, variant));
  Check(Sha256Hex(bulletin) == "96e992db6a1bdd0547ad74934617beb9dd562cc17b515420324f2686f4ab6c85",
        "RenderBulletin self-test failed.");
}

void CheckLineWrapping() {
  Check(WrapLine("123456", 4) == TStringArr{"1234", "56"}, "WrapLine self-test failed.");
  const TStringArr empty = WrapLine("", 4);
  Check(empty.size() == 1 && empty[0].empty(), "WrapLine empty self-test failed.");
  CheckRenderedWrap();
  // A theme's word wrap: the break at the last blank that fits, the blanks
  // there dropped, a colour code taking no column.
  Check(WrapWords("|14Gute  Nacht, Welt", 11) == TStringArr{"|14Gute", "Nacht, Welt"},
        "WrapWords self-test failed.");
  platform::WriteOutLine("PASS line wrapping.");
}

void CheckGermanTranslation() {
  TByteArray cp437Umlauts = {0x84, 0x84};
  TranslateGerman(cp437Umlauts, true);
  Check(BytesToString(cp437Umlauts) == "aeae", "ASCII umlaut self-test failed.");
  TByteArray latin1 = {0xE4};
  TranslateGerman(latin1, false);
  Check(latin1 == TByteArray{0x84}, "CP437 umlaut self-test failed.");
  TByteArray utf8 = {0xC3, 0xA4};
  TranslateGerman(utf8, false);
  Check(utf8 == TByteArray{0x84}, "UTF-8 umlaut self-test failed.");
  // A theme's every letter: one from code page 437, one the code page
  // lacks (its base letter in ASCII variants only), a symbol, and one
  // character that neither variant can show.
  const TByteArray letters = StringToBytes("\xc3\xa9\xc5\x82\xe2\x82\xac\xe6\x97\xa5");
  TByteArray ansiLetters = letters;
  TranslateLetters(ansiLetters, false);
  TByteArray asciiLetters = letters;
  TranslateLetters(asciiLetters, true);
  Check(BytesToString(ansiLetters) == "\x82?EUR?" && BytesToString(asciiLetters) == "elEUR?",
        "Letters self-test failed.");
  platform::WriteOutLine("PASS German byte translation.");
}

void CheckDisplayCodeStripping() {
  Check(StripDisplayCodes("\x1b[1;1H|16|CL|01Hello") == "Hello",
        "StripDisplayCodes self-test failed.");
  Check(StripDisplayCodes("A\aB") == "AB", "StripDisplayCodes control self-test failed.");
  platform::WriteOutLine("PASS display-code stripping.");
}

}  // namespace

void RunSelfTest() {
  CheckSha256();
  CheckBlankNaming();
  CheckLineSplitting();
  CheckLineWrapping();
  CheckGermanTranslation();
  CheckDisplayCodeStripping();
}

}  // namespace quillpost
