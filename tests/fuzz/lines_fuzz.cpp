// SPDX-License-Identifier: MIT

// SplitLines, JoinLines, WrapLine and TrimSpaces on arbitrary bytes, each
// checked against what must hold for every input.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>

#include "base/error.h"
#include "check.h"
#include "text/lines.h"
#include "text/strings.h"

namespace quillpost {
namespace {

// What joining the split text must give back: every line break (LF, or CR
// LF) written as CR LF, other CRs kept, and a CR that ends a text without a
// final LF dropped.
TByteArray WithCrLfBreaks(const TByteArray& text) {
  TByteArray out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out.push_back('\r');
    out.push_back(text[i]);
  }
  if (!text.empty() && text.back() == '\r') out.pop_back();
  return out;
}

void CheckSplitAndJoin(const TByteArray& text) {
  const TLines split = SplitLines(text);
  for (const std::string& line : split.Lines) {
    FUZZ_CHECK(line.find('\n') == std::string::npos);
  }
  const bool endsWithLf = !text.empty() && text.back() == '\n';
  FUZZ_CHECK(split.TrailingNewline == endsWithLf);
  const auto breaks = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  const std::size_t tail = !text.empty() && !endsWithLf ? 1 : 0;
  FUZZ_CHECK(split.Lines.size() == breaks + tail);

  const TByteArray joined = JoinLines(split);
  FUZZ_CHECK(joined == WithCrLfBreaks(text));
  // The joined form splits into the same lines again, unless the last line
  // has no line break after it and is empty or ends with CR (a text ending
  // in LF CR, or in CR CR): joining then leaves a CR or nothing at the very
  // end, which the next split drops.
  const bool lastIsOpen = !split.TrailingNewline && !split.Lines.empty() &&
                          (split.Lines.back().empty() || split.Lines.back().back() == '\r');
  if (!lastIsOpen) {
    const TLines again = SplitLines(joined);
    FUZZ_CHECK(again.Lines == split.Lines);
    FUZZ_CHECK(again.TrailingNewline == split.TrailingNewline);
  }
}

void CheckWrap(const std::string& line, std::int32_t width) {
  if (width < 1) {
    try {
      WrapLine(line, width);
    } catch (const Error& error) {
      FUZZ_CHECK(std::string_view(error.what()) == "Text area width is too small.");
      return;
    }
    fuzz::Fail("a width below 1 must raise", __FILE__, __LINE__);
  }
  const TStringArr pieces = WrapLine(line, width);
  const auto w = static_cast<std::size_t>(width);
  FUZZ_CHECK(!pieces.empty());
  if (line.empty()) {
    FUZZ_CHECK(pieces.size() == 1 && pieces[0].empty());
    return;
  }
  FUZZ_CHECK(pieces.size() == (line.size() + w - 1) / w);
  std::string rejoined;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const bool last = i + 1 == pieces.size();
    FUZZ_CHECK(last ? !pieces[i].empty() && pieces[i].size() <= w : pieces[i].size() == w);
    rejoined += pieces[i];
  }
  FUZZ_CHECK(rejoined == line);
}

void CheckTrim(const std::string& text) {
  std::size_t first = 0;
  std::size_t end = text.size();
  while (first < end && text[first] == ' ') ++first;
  while (end > first && text[end - 1] == ' ') --end;
  const std::string trimmed = TrimSpaces(text);
  FUZZ_CHECK(trimmed == text.substr(first, end - first));
  FUZZ_CHECK(TrimSpaces(trimmed) == trimmed);
}

}  // namespace
}  // namespace quillpost

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillpost;
  CheckSplitAndJoin(TByteArray(data, data + size));

  FuzzedDataProvider input(data, size);
  // Mostly small widths, so that lines really get cut; now and then any
  // value at all, the extremes included.
  const std::int32_t width = input.ConsumeBool()
                                 ? input.ConsumeIntegral<std::int32_t>()
                                 : input.ConsumeIntegralInRange<std::int32_t>(-1, 40);
  const std::string line = input.ConsumeRemainingBytesAsString();
  CheckWrap(line, width);
  CheckTrim(line);
  return 0;
}
