// SPDX-License-Identifier: MIT

// The SAUCE record: read and written field by field, found only in the last
// 128 bytes, and brought up to date in a bulletin's trailer without touching
// any other byte, whatever bytes its fields hold.
#include "text/sauce.h"

#include <gtest/gtest.h>

#include <string>

namespace quillpost {
namespace {

// A record whose every field holds CR and LF bytes.
TSauce AwkwardSauce() {
  TSauce sauce;
  sauce.Title = "Ti\r\ntle\n";
  sauce.Author = "\rAu\nthor";
  sauce.Group = "Gr\n\roup";
  sauce.Date = "2026\r\n19";
  sauce.FileSize = 0x0A0D0A0D;
  sauce.DataType = 0x0A;
  sauce.FileType = 0x0D;
  sauce.TInfo1 = 0x0D0A;
  sauce.TInfo2 = 0x0A0D;
  sauce.TInfo3 = 0x0A0A;
  sauce.TInfo4 = 0x0D0D;
  sauce.Comments = 0x0A;
  sauce.TFlags = 0x0D;
  sauce.TInfoS = "IBM\r\nVGA";
  return sauce;
}

std::string Padded(std::string text, std::size_t size, char pad) {
  text.resize(size, pad);
  return text;
}

TEST(Sauce, WritesAndReadsEveryField) {
  const std::string record = WriteSauce(AwkwardSauce());
  ASSERT_EQ(record.size(), kSauceSize);
  EXPECT_EQ(record.substr(0, 7), "SAUCE00");
  EXPECT_EQ(record.substr(90, 4), "\x0D\x0A\x0D\x0A");  // little-endian
  EXPECT_EQ(record.substr(106), Padded("IBM\r\nVGA", 22, '\0'));
  const auto sauce = ReadSauce("art\x1a" + record);
  ASSERT_TRUE(sauce);
  EXPECT_EQ(sauce->Title, Padded("Ti\r\ntle\n", 35, ' '));
  EXPECT_EQ(sauce->Author, Padded("\rAu\nthor", 20, ' '));
  EXPECT_EQ(sauce->Group, Padded("Gr\n\roup", 20, ' '));
  EXPECT_EQ(sauce->Date, "2026\r\n19");
  EXPECT_EQ(sauce->FileSize, 0x0A0D0A0Du);
  EXPECT_EQ(sauce->DataType, 0x0A);
  EXPECT_EQ(sauce->FileType, 0x0D);
  EXPECT_EQ(sauce->TInfo1, 0x0D0A);
  EXPECT_EQ(sauce->TInfo2, 0x0A0D);
  EXPECT_EQ(sauce->TInfo3, 0x0A0A);
  EXPECT_EQ(sauce->TInfo4, 0x0D0D);
  EXPECT_EQ(sauce->Comments, 0x0A);
  EXPECT_EQ(sauce->TFlags, 0x0D);
  EXPECT_EQ(sauce->TInfoS, Padded("IBM\r\nVGA", 22, '\0'));
}

TEST(Sauce, OnlyTheLast128BytesCount) {
  const std::string record = WriteSauce(AwkwardSauce());
  EXPECT_FALSE(ReadSauce(record.substr(1)));
  EXPECT_FALSE(ReadSauce(record + "x"));
  EXPECT_FALSE(ReadSauce("SAUCE01" + record.substr(7)));
  EXPECT_TRUE(ReadSauce(record));
}

TEST(Sauce, SplitsAtTheFirstEndOfFileMark) {
  const TSplitTrailer none = SplitTrailer("a\r\nb\n");
  EXPECT_EQ(none.Body, "a\r\nb\n");
  EXPECT_EQ(none.Trailer, "");
  const TSplitTrailer two = SplitTrailer("a\r\n\x1a\nb\x1a");
  EXPECT_EQ(two.Body, "a\r\n");
  EXPECT_EQ(two.Trailer, "\x1a\nb\x1a");
}

TEST(Sauce, UpdateChangesOnlySizeAndRows) {
  const std::string comments = "COMNT" + std::string(640, '\n');
  const std::string trailer = "\x1a" + comments + WriteSauce(AwkwardSauce());
  const std::string updated = UpdateTrailer(trailer, 0x01020304, 3);
  ASSERT_EQ(updated.size(), trailer.size());
  const std::size_t at = trailer.size() - kSauceSize;
  EXPECT_EQ(updated.substr(0, at + 90), trailer.substr(0, at + 90));
  EXPECT_EQ(updated.substr(at + 90, 4), "\x04\x03\x02\x01");
  EXPECT_EQ(updated.substr(at + 94, 4), trailer.substr(at + 94, 4));
  EXPECT_EQ(updated.substr(at + 98, 2), "\x10\x0A");  // 0x0A0D + 3
  EXPECT_EQ(updated.substr(at + 100), trailer.substr(at + 100));

  // An unknown row count stays unknown; no rows added leaves it alone.
  TSauce unknownRows = AwkwardSauce();
  unknownRows.TInfo2 = 0;
  EXPECT_EQ(ReadSauce(UpdateTrailer(WriteSauce(unknownRows), 7, 5))->TInfo2, 0);
  EXPECT_EQ(ReadSauce(UpdateTrailer(trailer, 7, 0))->TInfo2, 0x0A0D);
  // Without a record the trailer is only carried.
  EXPECT_EQ(UpdateTrailer("\x1a\r\nno record\n", 3, 2), "\x1a\r\nno record\n");
}

}  // namespace
}  // namespace quillpost
