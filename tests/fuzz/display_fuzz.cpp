// SPDX-License-Identifier: MIT

// StripDisplayCodes, ShiftCursorRow and TranslateGerman on arbitrary lines,
// each checked against what must hold for every input.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "check.h"
#include "text/display.h"
#include "text/german.h"

namespace quillpost {
namespace {

bool IsControlByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 1 && b <= 31;
}

// Whether `part` can be had from `whole` by leaving bytes out.
bool IsSubsequence(std::string_view part, std::string_view whole) {
  std::size_t at = 0;
  for (char c : whole) {
    if (at < part.size() && part[at] == c) ++at;
  }
  return at == part.size();
}

void CheckStrip(std::string_view line) {
  const std::string visible = StripDisplayCodes(line);
  FUZZ_CHECK(std::none_of(visible.begin(), visible.end(), IsControlByte));
  FUZZ_CHECK(IsSubsequence(visible, line));
  // Without escapes, control bytes and pipes there is nothing to strip.
  const bool plain = std::none_of(line.begin(), line.end(), IsControlByte) &&
                     line.find('|') == std::string_view::npos;
  if (plain) FUZZ_CHECK(visible == line);
}

// A second reading of the cursor-positioning rule: ESC [ row, optionally ;
// and parameter bytes, then H, d or f. Gives the line as it must come out.
std::string ExpectedShift(std::string_view line, std::int32_t offset) {
  const std::string unchanged(line);
  if (offset == 0 || line.size() < 4 || line.substr(0, 2) != "\x1b[") return unchanged;
  const std::size_t rowEnd = std::min(line.find_first_not_of("0123456789", 2), line.size());
  if (rowEnd == 2) return unchanged;
  std::int32_t row = 0;
  const auto parsed = std::from_chars(line.data() + 2, line.data() + rowEnd, row);
  if (parsed.ec != std::errc()) return unchanged;  // too large for 32 bits
  std::size_t final = rowEnd;
  if (final < line.size() && line[final] == ';') {
    final =
        std::min(line.find_first_not_of(std::string_view(" \".0123456789:;?"), final), line.size());
  }
  if (final >= line.size() || std::string_view("Hdf").find(line[final]) == std::string_view::npos) {
    return unchanged;
  }
  return "\x1b[" + std::to_string(std::int64_t{row} + offset) + std::string(line.substr(rowEnd));
}

void CheckShift(std::string_view line, std::int32_t offset) {
  const std::string shifted = ShiftCursorRow(line, offset);
  FUZZ_CHECK(shifted == ExpectedShift(line, offset));
  if (shifted == line) return;
  // Only the leading row number differs: same ESC [ before it, and the same
  // bytes after it.
  const std::size_t oldEnd = line.find_first_not_of("0123456789", 2);
  const std::size_t newEnd = shifted.find_first_not_of("-0123456789", 2);
  FUZZ_CHECK(shifted.compare(0, 2, "\x1b[") == 0);
  FUZZ_CHECK(oldEnd != std::string_view::npos && newEnd != std::string::npos);
  FUZZ_CHECK(std::string_view(shifted).substr(newEnd) == line.substr(oldEnd));
}

bool IsLatin1Umlaut(std::uint8_t b) {
  return b == 0xE4 || b == 0xC4 || b == 0xF6 || b == 0xD6 || b == 0xFC || b == 0xDC || b == 0xDF;
}

TByteArray BelowAscii128(const TByteArray& bytes) {
  TByteArray low;
  std::copy_if(bytes.begin(), bytes.end(), std::back_inserter(low),
               [](std::uint8_t b) { return b < 128; });
  return low;
}

void CheckTranslate(const TByteArray& text) {
  TByteArray ascii = text;
  TranslateGerman(ascii, true);
  TByteArray cp437 = text;
  TranslateGerman(cp437, false);
  const auto high = static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](std::uint8_t b) { return b >= 128; }));

  // ASCII variants never get a byte of 128 or more; each such input byte
  // gives at most two letters.
  FUZZ_CHECK(std::none_of(ascii.begin(), ascii.end(), [](std::uint8_t b) { return b >= 128; }));
  FUZZ_CHECK(ascii.size() <= text.size() + high);

  // CP437 variants: bytes below 128 pass in order, every output of 128 and
  // up is a CP437 byte, so no Latin-1 umlaut survives, and nothing grows.
  FUZZ_CHECK(BelowAscii128(cp437) == BelowAscii128(text));
  FUZZ_CHECK(std::none_of(cp437.begin(), cp437.end(), IsLatin1Umlaut));
  FUZZ_CHECK(cp437.size() <= text.size());

  if (high == 0) FUZZ_CHECK(ascii == text && cp437 == text);
}

}  // namespace
}  // namespace quillpost

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillpost;
  const TByteArray bytes(data, data + size);
  CheckTranslate(bytes);
  CheckStrip(fuzz::AsText(bytes));

  FuzzedDataProvider input(data, size);
  // Offsets as rendering uses them (a few rows) and, now and then, any
  // value, so that the sum leaves the 32-bit range.
  const std::int32_t offset = input.ConsumeBool()
                                  ? input.ConsumeIntegral<std::int32_t>()
                                  : input.ConsumeIntegralInRange<std::int32_t>(0, 50);
  // Lines that start like a cursor sequence, so the fuzzer need not find ESC [.
  std::string line = input.ConsumeBool() ? "\x1b[" : "";
  line += input.ConsumeRemainingBytesAsString();
  CheckShift(line, offset);
  return 0;
}
