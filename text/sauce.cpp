// SPDX-License-Identifier: MIT

#include "text/sauce.h"

#include <algorithm>
#include <limits>

namespace quillpost {

namespace {

constexpr std::string_view kSauceId = "SAUCE00";

std::uint32_t ReadNumber(std::string_view record, std::size_t offset, std::size_t size) {
  std::uint32_t value = 0;
  for (std::size_t i = size; i-- > 0;) {
    value = (value << 8) | static_cast<unsigned char>(record[offset + i]);
  }
  return value;
}

void PutNumber(std::string& record, std::size_t offset, std::size_t size, std::uint32_t value) {
  for (std::size_t i = 0; i < size; ++i) {
    record[offset + i] = static_cast<char>(value & 0xFFu);
    value >>= 8;
  }
}

void PutText(std::string& record, std::size_t offset, std::size_t size, std::string_view text) {
  const std::size_t used = std::min(size, text.size());
  record.replace(offset, used, text.substr(0, used));
}

std::string TextAt(std::string_view record, std::size_t offset, std::size_t size) {
  return std::string(record.substr(offset, size));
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
  if (record.substr(0, kSauceId.size()) != kSauceId) return std::nullopt;
  TSauce sauce;
  sauce.Title = TextAt(record, 7, 35);
  sauce.Author = TextAt(record, 42, 20);
  sauce.Group = TextAt(record, 62, 20);
  sauce.Date = TextAt(record, 82, 8);
  sauce.FileSize = ReadNumber(record, 90, 4);
  sauce.DataType = static_cast<std::uint8_t>(record[94]);
  sauce.FileType = static_cast<std::uint8_t>(record[95]);
  sauce.TInfo1 = static_cast<std::uint16_t>(ReadNumber(record, 96, 2));
  sauce.TInfo2 = static_cast<std::uint16_t>(ReadNumber(record, 98, 2));
  sauce.TInfo3 = static_cast<std::uint16_t>(ReadNumber(record, 100, 2));
  sauce.TInfo4 = static_cast<std::uint16_t>(ReadNumber(record, 102, 2));
  sauce.Comments = static_cast<std::uint8_t>(record[104]);
  sauce.TFlags = static_cast<std::uint8_t>(record[105]);
  sauce.TInfoS = TextAt(record, 106, 22);
  return sauce;
}

std::string WriteSauce(const TSauce& sauce) {
  std::string record(kSauceSize, ' ');
  PutText(record, 0, kSauceId.size(), kSauceId);
  PutText(record, 7, 35, sauce.Title);
  PutText(record, 42, 20, sauce.Author);
  PutText(record, 62, 20, sauce.Group);
  PutText(record, 82, 8, sauce.Date);
  PutNumber(record, 90, 4, sauce.FileSize);
  PutNumber(record, 94, 1, sauce.DataType);
  PutNumber(record, 95, 1, sauce.FileType);
  PutNumber(record, 96, 2, sauce.TInfo1);
  PutNumber(record, 98, 2, sauce.TInfo2);
  PutNumber(record, 100, 2, sauce.TInfo3);
  PutNumber(record, 102, 2, sauce.TInfo4);
  PutNumber(record, 104, 1, sauce.Comments);
  PutNumber(record, 105, 1, sauce.TFlags);
  // The font name is padded with zero bytes, as viewers expect.
  record.replace(106, 22, 22, '\0');
  PutText(record, 106, 22, sauce.TInfoS);
  return record;
}

std::string UpdateTrailer(std::string_view trailer, std::size_t bodySize, std::int32_t addedRows) {
  std::string updated(trailer);
  if (!ReadSauce(trailer)) return updated;
  const std::size_t at = updated.size() - kSauceSize;
  // Only the two numbers change, in place: the rest of the record (and any
  // byte the fields' readers would not keep) stays exactly as stored.
  const auto size = static_cast<std::uint32_t>(
      std::min<std::size_t>(bodySize, std::numeric_limits<std::uint32_t>::max()));
  PutNumber(updated, at + 90, 4, size);
  const std::uint32_t rows = ReadNumber(updated, at + 98, 2);
  if (rows != 0 && addedRows > 0) {
    const std::uint32_t grown = std::min<std::uint32_t>(
        rows + static_cast<std::uint32_t>(addedRows), std::numeric_limits<std::uint16_t>::max());
    PutNumber(updated, at + 98, 2, grown);
  }
  return updated;
}

}  // namespace quillpost
