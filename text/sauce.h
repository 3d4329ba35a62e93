// SPDX-License-Identifier: MIT

// The end of an ANSI art file: everything from the first 0x1A byte on (the
// DOS end-of-file mark, an optional comment block and the SAUCE record that
// describes the picture). Screens stop at the 0x1A, so this part is never
// split into lines: its binary fields may hold any byte, CR and LF included.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillpost {

constexpr std::size_t kSauceSize = 128;
constexpr char kEndOfFile = 0x1A;

// The record's fields; texts as stored (blank-padded, not trimmed).
struct TSauce {
  std::string Title;   // 35 bytes
  std::string Author;  // 20 bytes
  std::string Group;   // 20 bytes
  std::string Date;    // 8 bytes, CCYYMMDD
  std::uint32_t FileSize = 0;
  std::uint8_t DataType = 1;
  std::uint8_t FileType = 1;
  std::uint16_t TInfo1 = 0;  // width in characters for text and ANSI
  std::uint16_t TInfo2 = 0;  // number of screen rows
  std::uint16_t TInfo3 = 0;
  std::uint16_t TInfo4 = 0;
  std::uint8_t Comments = 0;
  std::uint8_t TFlags = 0;  // bit 0: iCE colours
  std::string TInfoS;       // 22 bytes, the font name
};

struct TSplitTrailer {
  std::string Body;     // the bytes before the first 0x1A
  std::string Trailer;  // the 0x1A and everything after it; empty without one
};

TSplitTrailer SplitTrailer(std::string_view bytes);

// The record in the last 128 bytes, when they begin with "SAUCE00".
std::optional<TSauce> ReadSauce(std::string_view bytes);

// The comment block before the record at the end of `bytes`: "COMNT" and
// the 64-byte lines the record counts; empty when there is none.
std::string_view CommentBlock(std::string_view bytes);

// The 128 bytes of the record; texts are cut or blank-padded to their sizes.
std::string WriteSauce(const TSauce& sauce);

// The trailer of a bulletin made from a template with this trailer: with a
// record at its end, the file size becomes `bodySize` and a row count that
// is known grows by `addedRows`; every other byte stays as it is.
std::string UpdateTrailer(std::string_view trailer, std::size_t bodySize, std::int32_t addedRows);

}  // namespace quillpost
