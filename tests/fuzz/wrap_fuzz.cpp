// SPDX-License-Identifier: MIT

// The word wrap of one line at one width against a second, plain reading of
// the rule: a piece is the rest of the line when its columns (every byte
// outside a display code) fit the width; else it ends at the last blank
// after some text of the piece up to which the columns fit, the blanks
// before that blank dropped with it; else (no such blank) it ends just
// before the column past the width. Every piece after the first starts at
// the first byte after the blanks that follow. The reading looks at the
// whole rest of the line for every piece, as no real wrap would.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "check.h"
#include "text/lines.h"
#include "text/word_wrap.h"

namespace quillpost {
namespace {

// Which bytes belong to a display code, found left to right as the
// stripping finds them: ESC [ up to its final byte (or the line's end), ESC
// and one byte, a pipe code, a control byte.
std::vector<bool> CodeBytes(const std::string& line) {
  std::vector<bool> code(line.size(), false);
  auto pipeFirst = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
  auto pipeSecond = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); };
  auto isFinal = [](char c) {
    return c == '@' || c == '\\' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  };
  std::size_t i = 0;
  while (i < line.size()) {
    const auto b = static_cast<unsigned char>(line[i]);
    std::size_t length = 0;
    if (b == 27 && i + 1 < line.size() && line[i + 1] == '[') {
      length = 2;
      while (i + length < line.size() && !isFinal(line[i + length])) ++length;
      if (i + length < line.size()) ++length;
    } else if (b == 27) {
      length = i + 1 < line.size() ? 2 : 1;
    } else if (b == '|' && i + 2 < line.size() && pipeFirst(line[i + 1]) &&
               pipeSecond(line[i + 2])) {
      length = 3;
    } else if (b >= 1 && b <= 31) {
      length = 1;
    }
    if (length == 0) {
      ++i;
      continue;
    }
    for (std::size_t k = 0; k < length; ++k) code[i + k] = true;
    i += length;
  }
  return code;
}

TStringArr Expected(const std::string& line, std::size_t width) {
  if (line.empty()) return {""};
  const std::vector<bool> code = CodeBytes(line);
  auto columns = [&](std::size_t from, std::size_t to) {
    std::size_t count = 0;
    for (std::size_t k = from; k < to; ++k) count += code[k] ? 0 : 1;
    return count;
  };
  auto isBlank = [&](std::size_t k) { return !code[k] && line[k] == ' '; };
  TStringArr pieces;
  std::size_t pos = 0;
  for (bool first = true;; first = false) {
    if (!first) {
      while (pos < line.size() && isBlank(pos)) ++pos;
      if (pos == line.size()) break;
    }
    if (columns(pos, line.size()) <= width) {
      pieces.push_back(line.substr(pos));
      break;
    }
    std::optional<std::size_t> blank;
    for (std::size_t b = pos + 1; b < line.size(); ++b) {
      bool text = false;
      for (std::size_t k = pos; k < b; ++k) text = text || (!code[k] && line[k] != ' ');
      if (isBlank(b) && text && columns(pos, b) <= width) blank = b;
    }
    if (blank) {
      std::size_t end = *blank;
      while (end > pos && isBlank(end - 1)) --end;
      pieces.push_back(line.substr(pos, end - pos));
      pos = *blank;
      continue;
    }
    std::size_t end = pos;
    while (columns(pos, end + 1) <= width) ++end;  // stops at the column past the width
    pieces.push_back(line.substr(pos, end - pos));
    pos = end;
  }
  return pieces;
}

}  // namespace
}  // namespace quillpost

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillpost;
  FuzzedDataProvider input(data, size);
  const auto width = input.ConsumeIntegralInRange<std::int32_t>(-1, 24);
  // Blanks and codes often, so that breaks and codes meet.
  std::string line;
  while (input.remaining_bytes() > 0 && line.size() < 400) {
    const auto pick = input.ConsumeIntegralInRange<int>(0, 9);
    if (pick < 3) {
      line += ' ';
    } else if (pick == 3) {
      line += input.PickValueInArray({"|14", "\x1b[1;33m", "\x1b[", "\x1bM", "\t", "|", "\x1b[ m"});
    } else {
      const char c = input.ConsumeIntegral<char>();
      if (c != '\n') line += c;
    }
  }
  try {
    const TStringArr pieces = WrapWords(line, width);
    FUZZ_CHECK(width >= 1);
    FUZZ_CHECK(pieces == Expected(line, static_cast<std::size_t>(width)));
  } catch (const Error& error) {
    FUZZ_CHECK(width < 1 && error.Message == "Text area width is too small.");
  }
  return 0;
}
