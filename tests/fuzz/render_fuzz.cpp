// SPDX-License-Identifier: MIT

// Rendering one variant from an arbitrary template, text and report
// rectangle, against a second, plain reading of the rules: the template's
// lines above the area, the text cut into pieces of the area's width behind
// the indent (filled up to the area's rows), then the template's lines below
// it with their leading cursor rows moved down by the rows the text grew, a
// piece never ending inside a display code (or the word wrap's pieces, for
// a theme that asks for them); and the template's bytes from
// the first 0x1A on after them, a SAUCE record's size and rows brought up to
// date.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "check.h"
#include "config/variants.h"
#include "render/render.h"
#include "text/display.h"
#include "text/lines.h"
#include "text/sauce.h"
#include "text/strings.h"
#include "text/word_wrap.h"

namespace quillpost {
namespace {

const std::string kTheme = "T";

struct TExpected {
  std::optional<std::string> Error;
  std::string Bytes;
  std::size_t BlockBegin = 0;  // the report block's lines in the result
  std::size_t BlockEnd = 0;
};

// Marks every byte that a display code holds after its first, scanning the
// line the way the stripping does: a cut before a marked byte splits a code.
std::vector<bool> InsideCodes(const std::string& line) {
  std::vector<bool> inside(line.size() + 1, false);
  auto pipeFirst = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
  auto pipeSecond = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); };
  auto isFinal = [](char c) {
    return c == '@' || c == '\\' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  };
  std::size_t i = 0;
  while (i < line.size()) {
    std::size_t length = 1;
    if (line[i] == 27 && i + 1 < line.size() && line[i + 1] == '[') {
      length = 2;
      while (i + length < line.size() && !isFinal(line[i + length])) ++length;
      if (i + length < line.size()) ++length;
    } else if (line[i] == 27) {
      length = i + 1 < line.size() ? 2 : 1;
    } else if (line[i] == '|' && i + 2 < line.size() && pipeFirst(line[i + 1]) &&
               pipeSecond(line[i + 2])) {
      length = 3;
    }
    for (std::size_t k = 1; k < length; ++k) inside[i + k] = true;
    i += length;
  }
  return inside;
}

TStringArr Pieces(const std::string& line, std::size_t width) {
  const std::vector<bool> inside = InsideCodes(line);
  TStringArr pieces;
  std::size_t pos = 0;
  do {
    std::size_t end = std::min(pos + width, line.size());
    while (end > pos && inside[end]) --end;
    if (end == pos) end = std::min(pos + width, line.size());
    pieces.push_back(line.substr(pos, end - pos));
    pos = end;
  } while (pos < line.size());
  return pieces;
}

std::string ExpectedTrailer(std::string trailer, std::size_t bodySize, std::int32_t extra) {
  const std::size_t n = trailer.size();
  if (n < 128 || trailer.compare(n - 128, 7, "SAUCE00") != 0) return trailer;
  auto byte = [&](std::size_t offset) -> unsigned char& {
    return reinterpret_cast<unsigned char&>(trailer[n - 128 + offset]);
  };
  for (std::size_t k = 0; k < 4; ++k)
    byte(90 + k) = static_cast<unsigned char>(bodySize >> (8 * k));
  const unsigned rows = byte(98) + 256u * byte(99);
  if (rows != 0 && extra > 0) {
    const unsigned grown = std::min(rows + static_cast<unsigned>(extra), 65535u);
    byte(98) = static_cast<unsigned char>(grown);
    byte(99) = static_cast<unsigned char>(grown >> 8);
  }
  return trailer;
}

TExpected Expected(const TVariant& variant, const std::string& blankBytes, const TLines& text,
                   TWrap wrap) {
  const std::size_t mark = std::min(blankBytes.find('\x1a'), blankBytes.size());
  const TLines blank = SplitLines(StringToBytes(blankBytes.substr(0, mark)));
  TExpected expected;
  if (variant.Top < 1 || variant.Bottom < variant.Top) {
    expected.Error = "Theme \"T\": empty report area.";
    return expected;
  }
  if (blank.Lines.size() < static_cast<std::size_t>(variant.Bottom)) {
    expected.Error = "Theme \"T\", " + variant.Tail + ": blank template is shorter than Bottom (" +
                     std::to_string(variant.Bottom) + " lines): " + variant.BlankPath;
    return expected;
  }
  const std::int64_t width = std::int64_t{variant.Right} - variant.Left + 1;
  if (width < 1 && !text.Lines.empty()) {
    expected.Error = "Text area width is too small.";
    return expected;
  }
  const auto top = static_cast<std::size_t>(variant.Top);
  const auto bottom = static_cast<std::size_t>(variant.Bottom);
  const std::string indent(static_cast<std::size_t>(variant.Left - 1), ' ');
  TStringArr lines(blank.Lines.begin(), blank.Lines.begin() + static_cast<std::ptrdiff_t>(top - 1));
  for (const std::string& line : text.Lines) {
    // The word wrap's pieces are its own (the wrap target compares them with
    // a reading of their rule): here, that the bulletin is made of them.
    const TStringArr pieces = wrap == TWrap::Words
                                  ? WrapWords(line, static_cast<std::int32_t>(width))
                                  : Pieces(line, static_cast<std::size_t>(width));
    for (const std::string& piece : pieces) {
      lines.push_back(indent + piece);
    }
  }
  const std::size_t rows = bottom - top + 1;
  while (lines.size() - (top - 1) < rows) lines.push_back(indent);
  expected.BlockBegin = top - 1;
  expected.BlockEnd = lines.size();
  const auto extra = static_cast<std::int32_t>(lines.size() - (top - 1) - rows);
  for (std::size_t row = bottom; row < blank.Lines.size(); ++row) {
    lines.push_back(ShiftCursorRow(blank.Lines[row], extra));
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) expected.Bytes += "\r\n";
    expected.Bytes += lines[i];
  }
  if (blank.TrailingNewline && !lines.empty()) expected.Bytes += "\r\n";
  expected.Bytes += ExpectedTrailer(blankBytes.substr(mark), expected.Bytes.size(), extra);
  return expected;
}

// The report rectangle: mostly one that the loader would accept and that
// fits the template, now and then anything at all.
void ChooseRectangle(FuzzedDataProvider& input, TVariant& variant, std::size_t blankRows) {
  if (input.ConsumeBool()) {
    variant.Top = input.ConsumeIntegral<std::int32_t>();
    variant.Bottom = input.ConsumeIntegral<std::int32_t>();
    variant.Left = input.ConsumeIntegralInRange<std::int32_t>(1, variant.Width);
    variant.Right = input.ConsumeIntegralInRange<std::int32_t>(0, variant.Width);
    return;
  }
  const auto rows = static_cast<std::int32_t>(std::max<std::size_t>(blankRows, 1));
  variant.Top = input.ConsumeIntegralInRange<std::int32_t>(1, rows);
  variant.Bottom = input.ConsumeIntegralInRange<std::int32_t>(variant.Top, rows + 1);
  variant.Left = input.ConsumeIntegralInRange<std::int32_t>(1, 12);
  variant.Right = input.ConsumeIntegralInRange<std::int32_t>(variant.Left, variant.Left + 20);
}

}  // namespace
}  // namespace quillpost

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillpost;
  FuzzedDataProvider input(data, size);
  TVariant variant;
  const std::size_t k = input.ConsumeIntegralInRange<std::size_t>(0, kVariantCount - 1);
  variant.Tail = VariantTails[k];
  variant.Width = TailWidth(variant.Tail);
  variant.BlankPath = "/board/bullet.blank" + variant.Tail;
  variant.Dir = "/board/";
  const TByteArray blankBytes = StringToBytes(input.ConsumeRandomLengthString(2000));
  const TLines blank = SplitLines(StringToBytes(SplitTrailer(fuzz::AsText(blankBytes)).Body));
  ChooseRectangle(input, variant, blank.Lines.size());
  const TWrap wrap = input.ConsumeBool() ? TWrap::Words : TWrap::Hard;
  // Every letter or the German ones: an ASCII variant's block holds ASCII
  // either way (checked below).
  const TLetters letters = input.ConsumeBool() ? TLetters::All : TLetters::German;
  const TReportText report =
      PrepareReportText(StringToBytes(input.ConsumeRemainingBytesAsString()), letters);
  const TByteArray& textBytes = TextFor(report, variant);
  const TLines text = SplitLines(textBytes);

  const TExpected expected = Expected(variant, std::string(fuzz::AsText(blankBytes)), text, wrap);
  try {
    const std::uint64_t measured = BulletinSize(kTheme, variant, blankBytes, textBytes, wrap);
    FUZZ_CHECK(!expected.Error);
    const TByteArray bulletin = RenderBulletin(kTheme, variant, blankBytes, textBytes, wrap);
    FUZZ_CHECK(fuzz::AsText(bulletin) == expected.Bytes);
    FUZZ_CHECK(bulletin.size() == measured);
    if (IsAsciiTail(variant.Tail)) {
      // The report block of an ASCII variant holds no byte of 128 or more.
      const TLines lines = SplitLines(StringToBytes(SplitTrailer(fuzz::AsText(bulletin)).Body));
      for (std::size_t i = expected.BlockBegin; i < expected.BlockEnd && i < lines.Lines.size();
           ++i) {
        for (char c : lines.Lines[i]) FUZZ_CHECK(static_cast<unsigned char>(c) < 128);
      }
    }
  } catch (const Error& error) {
    FUZZ_CHECK(expected.Error && *expected.Error == error.Message);
  }
  return 0;
}
