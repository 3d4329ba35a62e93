// SPDX-License-Identifier: MIT

// The template maker's output form, its refusals, the row check, and an
// output it cannot look at.
#include "maker/maker.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "config/variants.h"
#include "maker/ascii.h"
#include "maker/check.h"
#include "maker/template.h"
#include "platform/testing.h"
#include "program/run.h"
#include "test_support.h"
#include "text/sauce.h"

namespace quillpost {
namespace {

TArt Art(const std::string& bytes) { return ReadArt(bytes, 80, "art.ans"); }

std::string Body(const std::string& written) { return SplitTrailer(written).Body; }

TEST(TemplateMaker, WritesOneLinePerRowAroundTheArea) {
  TTemplateForm form;
  form.Area = TArea{2, 2, 3, 3};
  const std::string written = WriteTemplate(Art("AB\r\nCDx\r\nE\x1b[31mFGH\r\nIJ"), form);
  EXPECT_EQ(
      Body(written),
      "\x1b[1;1H\x1b[0mAB\x1b[0m\x1b[1;1H\r\n"  // ends at its own start: the text starts in
                                                // column 1
      "\x1b[2;1H\x1b[0mC\x1b[0m\r\n"            // the sides on the area's rows: the left
      "\x1b[3;1H\x1b[0mE\x1b[0m\x1b[s\x1b[u\x1b[2C\x1b[0m\x1b[0;31;40mH\x1b[0m\r\n"  // and the
                                                                                     // right
      "\x1b[4;1H\x1b[0m\x1b[0;31;40mIJ");  // the colour goes on from the row above
  const auto sauce = ReadSauce(written);
  ASSERT_TRUE(sauce);
  EXPECT_EQ(sauce->TInfo1, 80);
  EXPECT_EQ(sauce->TInfo2, 4);
  EXPECT_EQ(sauce->FileSize, Body(written).size());
  EXPECT_EQ(written[Body(written).size()], kEndOfFile);
  // The mark that asks quillpost to put the text between the sides.
  EXPECT_EQ(sauce->Comments, 1);
  EXPECT_EQ(CommentBlock(written).substr(5, kSideArtMark.size()), kSideArtMark);
}

TEST(TemplateMaker, AreaOnTheLastRowKeepsItsSidesOnItsRow) {
  TTemplateForm form;
  form.Area = TArea{2, 2, 2, 2};
  EXPECT_EQ(Body(WriteTemplate(Art("AB\r\nCDE"), form)),
            "\x1b[1;1H\x1b[0mAB\x1b[0m\x1b[1;1H\r\n"
            "\x1b[2;1H\x1b[0mC\x1b[0m\x1b[s\x1b[u\x1b[1C\x1b[0mE\x1b[0m");
  // Nothing beside the area: the form without the mark, as before.
  form.Area = TArea{1, 2, 2, 2};
  const std::string plain = WriteTemplate(Art("AB\r\nCD"), form);
  EXPECT_EQ(Body(plain), "\x1b[1;1H\x1b[0mAB\x1b[0m\x1b[1;1H\r\n\r\n\x1b[0m\x1b[s\x1b[u");
  EXPECT_EQ(ReadSauce(plain)->Comments, 0);
}

TEST(TemplateMaker, CentresKeepsTheSauceTextsAndWritesAscii) {
  TSauce sauce;
  sauce.Title = "Title";
  sauce.Author = "Author";
  sauce.Group = "Group";
  sauce.TInfo1 = 80;
  sauce.TFlags = 1;
  const TArt art =
      Art("\xc9\xcd\xbb\xdb\xb0 \x84" + std::string(1, kEndOfFile) + WriteSauce(sauce));
  EXPECT_TRUE(art.IceColours);
  TTemplateForm form;
  form.Width = 132;
  form.Center = true;
  const std::string written = WriteTemplate(art, form);
  EXPECT_EQ(Body(written).find("\xc9"), 10u + 26u);
  const auto kept = ReadSauce(written);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->Title.substr(0, 5), "Title");
  EXPECT_EQ(kept->Author.substr(0, 6), "Author");
  EXPECT_EQ(kept->Group.substr(0, 5), "Group");
  EXPECT_EQ(kept->TInfo1, 132);
  EXPECT_EQ(kept->TFlags, 1);
  form = TTemplateForm{};
  form.Ascii = true;
  EXPECT_EQ(Body(WriteTemplate(art, form)), "+=+#.");
  EXPECT_EQ(ReadSauce(WriteTemplate(art, form))->FileType, 0);
  EXPECT_EQ(AsciiGlyph(0xB3), '|');
  EXPECT_EQ(AsciiGlyph(0xC4), '-');
  EXPECT_EQ(AsciiGlyph(0xDA), '+');
  EXPECT_EQ(AsciiGlyph(0x01), ' ');
}

TEST(TemplateMaker, RefusesAreasThatDoNotFit) {
  const TArt art = Art("1\r\n2\r\n3\r\n4\r\n5");
  const struct {
    TArea Area;
    std::string Message;
  } cases[] = {
      {{2, 2, 80, 3},
       "The report area 2,2 to 80,3 ends in the screen's last column (80): a full row makes "
       "terminals wrap. End it at column 79 or before."},
      {{2, 2, 81, 3}, "The report area 2,2 to 81,3 lies outside the screen (80 columns, 5 rows)."},
      {{2, 4, 10, 6},
       "The report area 2,4 to 10,6 lies outside the screen (80 columns, 5 rows): --rows 6 adds "
       "blank rows below the art."},
      {{5, 2, 4, 3},
       "The report area 5,2 to 4,3 is no rectangle: Coord1 is its top-left corner, Coord2 its "
       "bottom-right one."},
      {{0, 1, 4, 3},
       "The report area 0,1 to 4,3 is no rectangle: Coord1 is its top-left corner, Coord2 its "
       "bottom-right one."},
  };
  for (const auto& c : cases) {
    TTemplateForm form;
    form.Area = c.Area;
    EXPECT_EQ(test::ErrorOf([&] { WriteTemplate(art, form); }), c.Message);
  }
}

TEST(TemplateMaker, RefusesSauceRecordsItCannotUse) {
  TSauce picture;
  picture.DataType = 5;  // binary text
  TSauce tooWide;
  tooWide.TInfo1 = 200;
  const std::string eof(1, kEndOfFile);
  EXPECT_EQ(test::ErrorOf([&] { Art("x" + eof + WriteSauce(picture)); }),
            "The SAUCE record of art.ans does not describe a text or ANSI file (data type 5, file "
            "type 1).");
  EXPECT_EQ(test::ErrorOf([&] { Art("x" + eof + WriteSauce(tooWide)); }),
            "The SAUCE record of art.ans gives a width of 200 columns; at most 160 are supported: "
            "--art-width N reads it at N columns.");
  EXPECT_EQ(test::ErrorOf([&] { Art("x" + eof + "SAUCE01" + std::string(121, ' ')); }),
            "The SAUCE record of art.ans is of an unknown version (\"SAUCE01\").");
  EXPECT_EQ(test::ErrorOf([&] { Art("x" + eof + "SAUCE00" + std::string(20, ' ')); }), "");
}

TEST(CheckScreenRows, FindsTheFirstLineThatIsNoRow) {
  const struct {
    std::string Bytes;
    std::int32_t BadLine;
    std::string Why;
  } cases[] = {
      {"a\r\nb\r\n\x1b[3;1Hc", 0, ""},
      {std::string(80, 'x') + "\r\n\x1b[2;1Hb", 0, ""},  // a full row, then a position
      {std::string(80, 'x') + "\r\nb", 1,
       "it fills the last column, and the next line has no cursor position: terminals that wrap "
       "at once leave an empty row after it"},
      {std::string(200, 'x'), 1, "it runs on over 3 screen rows without a line break"},
      {"a\r\n\x1b[5;1Hb", 2, "it starts with a cursor position on row 5"},
      {"a\r\nb\x1b[1Ac", 2, "it moves the cursor to row 1"},
      {"a\r\nb\x1a\x1b[9;9Hjunk", 0, ""},
  };
  for (const auto& c : cases) {
    const TRowCheck check = CheckScreenRows(c.Bytes);
    EXPECT_EQ(check.BadLine, c.BadLine) << c.Bytes;
    EXPECT_EQ(check.Why, c.Why) << c.Bytes;
  }
}

#ifndef _WIN32
class MakerFilesTest : public test::ScratchDir {};

// An output that the system cannot look at (here a link to itself) is not
// taken for a free name: the maker stops before it writes anything.
TEST_F(MakerFilesTest, AnOutputThatCannotBeLookedAtStopsTheMaker) {
  WriteFile("art.ans", "AB\r\nCD\r\n");
  std::filesystem::create_symlink("out.blank.ans", root_ / "out.blank.ans");
  const auto before = Tree();
  platform::testing::CaptureConsole("");
  EXPECT_EQ(
      RunGuarded("quillpost-template", {PathOf("art.ans"), PathOf("out.blank.ans")}, RunMaker), 1);
  EXPECT_EQ(platform::testing::CapturedErr(), "quillpost-template: ERROR: Unable to open file \"" +
                                                  PathOf("out.blank.ans") +
                                                  "\": " + std::strerror(ELOOP) + "\r\n");
  EXPECT_EQ(platform::testing::CapturedOut(), "");
  EXPECT_EQ(Tree(), before);
}
#endif

class MakerForceTest : public test::ScratchDir {
 protected:
  int RunTheme(const std::string& dir) {
    platform::testing::CaptureConsole("");
    return RunGuarded("quillpost-template",
                      {PathOf("art.ans"), "--theme", "T", "--dir", PathOf(dir), "--coord1", "2,2",
                       "--coord2", "40,3", "--force"},
                      RunMaker);
  }
};

// Whichever call fails, every template is its old bytes or its new ones
// whole, a .bak beside it holds the old ones, and nothing is written once
// the section could not be printed.
TEST_F(MakerForceTest, EachTemplateIsOldOrNewWhereverTheRunFails) {
  WriteFile("art.ans", "\x1b[0;31mTOP\r\n\r\n\r\nEND\r\n");
  ASSERT_EQ(RunTheme("fresh"), 0);
  std::map<std::string, std::string> fresh;
  for (std::string_view tail : VariantTails) {
    const std::string name = "bullet.blank" + std::string(tail);
    fresh[name] = ReadFile("fresh/" + name);
  }
  auto layOut = [&] {
    std::filesystem::remove_all(root_ / "t");
    std::filesystem::create_directory(root_ / "t");
    for (const auto& [name, bytes] : fresh) WriteFile("t/" + name, "old " + name);
  };
  layOut();
  platform::testing::Reset();
  ASSERT_EQ(RunTheme("t"), 0);
  const platform::testing::TCounters counts = platform::testing::Counters();
  using platform::testing::TOperation;
  const std::pair<TOperation, int> operations[] = {
      {TOperation::ConsoleOut, counts.ConsoleOut},
      {TOperation::ReadFile, counts.ReadFile},
      {TOperation::WriteFile, counts.WriteFile},
      {TOperation::Rename, counts.Rename},
      {TOperation::Replace, counts.Replace},
      {TOperation::Remove, counts.Remove},
      {TOperation::Flush, counts.Flush},
      {TOperation::SyncDirectory, counts.SyncDirectory}};
  for (const auto& [operation, count] : operations) {
    for (int n = 1; n <= count; ++n) {
      layOut();
      platform::testing::Reset();
      platform::testing::FailNthCall(operation, n);
      const int code = RunTheme("t");
      const bool printed = operation != TOperation::ConsoleOut;
      for (const auto& [name, bytes] : fresh) {
        SCOPED_TRACE(name + " at call " + std::to_string(n) + " of operation " +
                     std::to_string(static_cast<int>(operation)));
        const std::string now = ReadFile("t/" + name);
        EXPECT_TRUE(now == "old " + name || (printed && now == bytes)) << now;
        if (Exists("t/" + name + ".bak")) {
          EXPECT_EQ(ReadFile("t/" + name + ".bak"), "old " + name);
        }
        if (code == 0) {
          EXPECT_EQ(now, bytes);
        }
      }
    }
  }
  platform::testing::Reset();
}

}  // namespace
}  // namespace quillpost
