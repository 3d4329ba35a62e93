// SPDX-License-Identifier: MIT

#include "text/sauce.h"

#include <algorithm>
#include <limits>

namespace quillpost {

namespace {

constexpr std::string_view kSauceId = "SAUCE00";

// Where a field lies in the record, and how many bytes it has; numbers are
// little-endian.
struct TField {
  std::size_t Offset;
  std::size_t Size;
};

constexpr TField kId{0, 7};
constexpr TField kTitle{7, 35};
constexpr TField kAuthor{42, 20};
constexpr TField kGroup{62, 20};
constexpr TField kDate{82, 8};
constexpr TField kFileSize{90, 4};
constexpr TField kDataType{94, 1};
constexpr TField kFileType{95, 1};
constexpr TField kTInfo1{96, 2};
constexpr TField kTInfo2{98, 2};
constexpr TField kTInfo3{100, 2};
constexpr TField kTInfo4{102, 2};
constexpr TField kComments{104, 1};
constexpr TField kTFlags{105, 1};
constexpr TField kTInfoS{106, 22};

// `at` is where the record begins in the bytes.
std::uint32_t ReadNumber(std::string_view bytes, std::size_t at, TField field) {
  std::uint32_t value = 0;
  for (std::size_t i = field.Size; i-- > 0;) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + field.Offset + i]);
  }
  return value;
}

void PutNumber(std::string& bytes, std::size_t at, TField field, std::uint32_t value) {
  for (std::size_t i = 0; i < field.Size; ++i) {
    bytes[at + field.Offset + i] = static_cast<char>(value & 0xFFu);
    value >>= 8;
  }
}

template <typename TNumber>
TNumber NumberAt(std::string_view record, TField field) {
  return static_cast<TNumber>(ReadNumber(record, 0, field));
}

void PutText(std::string& record, TField field, std::string_view text) {
  const std::size_t used = std::min(field.Size, text.size());
  record.replace(field.Offset, used, text.substr(0, used));
}

std::string TextAt(std::string_view record, TField field) {
  return std::string(record.substr(field.Offset, field.Size));
}

}  // namespace

TSplitTrailer SplitTrailer(std::string_view bytes) {
  const std::size_t mark = bytes.find(kEndOfFile);
  if (mark == std::string_view::npos) return TSplitTrailer{std::string(bytes), std::string()};
  return TSplitTrailer{std::string(bytes.substr(0, mark)), std::string(bytes.substr(mark))};
}

std::optional<TSauce> ReadSauce(std::string_view bytes) {
  if (bytes.size() < kSauceSize) return std::nullopt;
  const std::string_view record = bytes.substr(bytes.size() - kSauceSize);
  if (record.substr(kId.Offset, kId.Size) != kSauceId) return std::nullopt;
  TSauce sauce;
  sauce.Title = TextAt(record, kTitle);
  sauce.Author = TextAt(record, kAuthor);
  sauce.Group = TextAt(record, kGroup);
  sauce.Date = TextAt(record, kDate);
  sauce.FileSize = NumberAt<std::uint32_t>(record, kFileSize);
  sauce.DataType = NumberAt<std::uint8_t>(record, kDataType);
  sauce.FileType = NumberAt<std::uint8_t>(record, kFileType);
  sauce.TInfo1 = NumberAt<std::uint16_t>(record, kTInfo1);
  sauce.TInfo2 = NumberAt<std::uint16_t>(record, kTInfo2);
  sauce.TInfo3 = NumberAt<std::uint16_t>(record, kTInfo3);
  sauce.TInfo4 = NumberAt<std::uint16_t>(record, kTInfo4);
  sauce.Comments = NumberAt<std::uint8_t>(record, kComments);
  sauce.TFlags = NumberAt<std::uint8_t>(record, kTFlags);
  sauce.TInfoS = TextAt(record, kTInfoS);
  return sauce;
}

std::string WriteSauce(const TSauce& sauce) {
  std::string record(kSauceSize, ' ');
  PutText(record, kId, kSauceId);
  PutText(record, kTitle, sauce.Title);
  PutText(record, kAuthor, sauce.Author);
  PutText(record, kGroup, sauce.Group);
  PutText(record, kDate, sauce.Date);
  PutNumber(record, 0, kFileSize, sauce.FileSize);
  PutNumber(record, 0, kDataType, sauce.DataType);
  PutNumber(record, 0, kFileType, sauce.FileType);
  PutNumber(record, 0, kTInfo1, sauce.TInfo1);
  PutNumber(record, 0, kTInfo2, sauce.TInfo2);
  PutNumber(record, 0, kTInfo3, sauce.TInfo3);
  PutNumber(record, 0, kTInfo4, sauce.TInfo4);
  PutNumber(record, 0, kComments, sauce.Comments);
  PutNumber(record, 0, kTFlags, sauce.TFlags);
  // The font name is padded with zero bytes, as viewers expect.
  record.replace(kTInfoS.Offset, kTInfoS.Size, kTInfoS.Size, '\0');
  PutText(record, kTInfoS, sauce.TInfoS);
  return record;
}

std::string_view CommentBlock(std::string_view bytes) {
  constexpr std::string_view kCommentId = "COMNT";
  const std::optional<TSauce> sauce = ReadSauce(bytes);
  if (!sauce || sauce->Comments == 0) return {};
  const std::size_t size = kCommentId.size() + std::size_t{64} * sauce->Comments;
  if (bytes.size() < kSauceSize + size) return {};
  const std::string_view block = bytes.substr(bytes.size() - kSauceSize - size, size);
  return block.substr(0, kCommentId.size()) == kCommentId ? block : std::string_view();
}

std::string UpdateTrailer(std::string_view trailer, std::size_t bodySize, std::int32_t addedRows) {
  std::string updated(trailer);
  if (!ReadSauce(trailer)) return updated;
  const std::size_t at = updated.size() - kSauceSize;
  // Only the two numbers change, in place: the rest of the record (and any
  // byte the fields' readers would not keep) stays exactly as stored.
  const auto size = static_cast<std::uint32_t>(
      std::min<std::size_t>(bodySize, std::numeric_limits<std::uint32_t>::max()));
  PutNumber(updated, at, kFileSize, size);
  const std::uint32_t rows = ReadNumber(updated, at, kTInfo2);
  if (rows != 0 && addedRows > 0) {
    const std::uint32_t grown = std::min<std::uint32_t>(
        rows + static_cast<std::uint32_t>(addedRows), std::numeric_limits<std::uint16_t>::max());
    PutNumber(updated, at, kTInfo2, grown);
  }
  return updated;
}

}  // namespace quillpost
