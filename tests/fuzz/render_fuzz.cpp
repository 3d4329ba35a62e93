// Rendering one variant from an arbitrary template, text and report
// rectangle, against a second, plain reading of the rules: the template's
// lines above the area, the text cut into pieces of the area's width behind
// the indent (filled up to the area's rows), then the template's lines below
// it with their leading cursor rows moved down by the rows the text grew.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <optional>
#include <string>

#include "base/error.h"
#include "config/variants.h"
#include "render/render.h"
#include "tests/fuzz/check.h"
#include "text/display.h"
#include "text/lines.h"
#include "text/strings.h"

namespace quillpost {
namespace {

const std::string kTheme = "T";

struct TExpected {
  std::optional<std::string> Error;
  std::string Bytes;
  std::size_t BlockBegin = 0;  // the report block's lines in the result
  std::size_t BlockEnd = 0;
};

TExpected Expected(const TVariant& variant, const TLines& blank, const TLines& text) {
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
    std::size_t pos = 0;
    do {
      lines.push_back(indent + line.substr(pos, static_cast<std::size_t>(width)));
      pos += static_cast<std::size_t>(width);
    } while (pos < line.size());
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
  const TLines blank = SplitLines(blankBytes);
  ChooseRectangle(input, variant, blank.Lines.size());
  const TReportText report =
      PrepareReportText(StringToBytes(input.ConsumeRemainingBytesAsString()));
  const TByteArray& textBytes = TextFor(report, variant);
  const TLines text = SplitLines(textBytes);

  const TExpected expected = Expected(variant, blank, text);
  try {
    const std::uint64_t measured = BulletinSize(kTheme, variant, blankBytes, textBytes);
    FUZZ_CHECK(!expected.Error);
    const TByteArray bulletin = RenderBulletin(kTheme, variant, blankBytes, textBytes);
    FUZZ_CHECK(fuzz::AsText(bulletin) == expected.Bytes);
    FUZZ_CHECK(bulletin.size() == measured);
    if (IsAsciiTail(variant.Tail)) {
      // The report block of an ASCII variant holds no byte of 128 or more.
      const TLines lines = SplitLines(bulletin);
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
