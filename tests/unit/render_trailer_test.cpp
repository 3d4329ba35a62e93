// SPDX-License-Identifier: MIT

// A template's trailer (0x1A, comment block, SAUCE record) goes around the
// line handling: the bulletin's lines first, then the trailer as it was, but
// for the record's file size and row count.
#include <gtest/gtest.h>

#include <string>

#include "render/render.h"
#include "test_support.h"
#include "text/sauce.h"
#include "text/strings.h"

namespace quillpost {
namespace {

TVariant Area(std::int32_t top, std::int32_t bottom) {
  TVariant variant;
  variant.Tail = ".ans";
  variant.BlankPath = "bullet.blank.ans";
  variant.Top = top;
  variant.Bottom = bottom;
  variant.Left = 1;
  variant.Right = 20;
  return variant;
}

std::string Render(const std::string& blank, const std::string& text, std::int32_t top,
                   std::int32_t bottom) {
  const TByteArray bytes =
      RenderBulletin("T", Area(top, bottom), StringToBytes(blank), StringToBytes(text));
  return test::ToString(bytes);
}

TSauce RecordWithNewlines(std::uint16_t rows) {
  TSauce sauce;
  sauce.Title = "Line\r\nbreaks\n";
  sauce.Author = "\n\r";
  sauce.Group = "\r\n";
  sauce.Date = "\n\n\r\r\n\n\r\r";
  sauce.FileSize = 2570;  // the bytes 0A 0A 00 00
  sauce.TInfo1 = 0x0A0D;
  sauce.TInfo2 = rows;
  sauce.Comments = 1;
  sauce.TFlags = 0x0A;
  sauce.TInfoS = "\r\n";
  return sauce;
}

TEST(RenderTrailer, RecordFollowsTheLinesWithSizeAndRowsUpToDate) {
  const std::string comment = "COMNT" + std::string(30, '\r') + std::string(34, '\n');
  for (const std::uint16_t rows : {std::uint16_t{0}, std::uint16_t{4}, std::uint16_t{0x0A0D}}) {
    const std::string trailer = "\x1a" + comment + WriteSauce(RecordWithNewlines(rows));
    // The text takes four rows where the area has two.
    const std::string bulletin =
        Render("top\r\nA\r\nB\r\n\x1b[4;1Hbottom\r\n" + trailer, "1\n2\n3\n4\n", 2, 3);
    const std::string lines = "top\r\n1\r\n2\r\n3\r\n4\r\n\x1b[6;1Hbottom\r\n";
    ASSERT_EQ(bulletin.substr(0, lines.size()), lines) << rows;
    const std::string carried = bulletin.substr(lines.size());
    ASSERT_EQ(carried.size(), trailer.size());
    TSauce expected = RecordWithNewlines(rows == 0 ? 0 : static_cast<std::uint16_t>(rows + 2));
    expected.FileSize = static_cast<std::uint32_t>(lines.size());
    EXPECT_EQ(carried, "\x1a" + comment + WriteSauce(expected)) << rows;
  }
}

TEST(RenderTrailer, EverythingFromTheFirstEndOfFileMarkIsCarried) {
  // No record after the mark: carried byte for byte, LF and CR included.
  EXPECT_EQ(Render("a\nb\nc\x1a\n\r\nrest\x1a\n", "T\n", 2, 2), "a\r\nT\r\nc\x1a\n\r\nrest\x1a\n");
  // A mark on a line of its own after LF-only breaks.
  EXPECT_EQ(Render("a\nb\n\x1a", "T\n", 1, 1), "T\r\nb\r\n\x1a");
  // The report area counts the lines before the mark only.
  EXPECT_EQ(test::ErrorOf([] { Render("a\r\n\x1a\r\nb\r\nc\r\n", "T\n", 2, 2); }),
            "Theme \"T\", .ans: blank template is shorter than Bottom (2 lines): bullet.blank.ans");
  // No mark: the rendering of old.
  EXPECT_EQ(Render("a\nb\nc", "T\n", 2, 2), "a\r\nT\r\nc");
}

}  // namespace
}  // namespace quillpost
