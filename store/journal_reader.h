// Reading the fields of a journal line, shared by the journal's two
// formats. Every call fails softly (no value), so that a damaged journal is
// simply "not a journal".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/strings.h"

namespace quillpost::journal {

struct TReader {
  std::string_view Text;
  std::size_t Pos = 0;

  bool AtEnd() const { return Pos >= Text.size(); }
  bool AtLineEnd() const { return Text.substr(Pos, 2) == "\r\n"; }

  bool EndLine() {
    if (!AtLineEnd()) return false;
    Pos += 2;
    return true;
  }

  std::optional<std::string> Word() {
    const std::size_t end = Text.find_first_of(" \r", Pos);
    if (end == std::string_view::npos || end == Pos) return std::nullopt;
    std::string word(Text.substr(Pos, end - Pos));
    Pos = end;
    return word;
  }

  bool Space() {
    if (Pos >= Text.size() || Text[Pos] != ' ') return false;
    ++Pos;
    return true;
  }

  std::optional<std::string> SpacedWord() {
    if (!Space()) return std::nullopt;
    return Word();
  }

  // A number in 0..limit, plain decimal digits only.
  std::optional<std::int32_t> Integer(std::int32_t limit) {
    const std::optional<std::string> word = SpacedWord();
    if (!word || word->size() > 10) return std::nullopt;
    for (char c : *word) {
      if (c < '0' || c > '9') return std::nullopt;
    }
    const std::optional<std::int32_t> value = StrictToInt(*word);
    if (!value || *value > limit) return std::nullopt;
    return value;
  }

  std::optional<std::string> Bytes() {
    if (!Space()) return std::nullopt;
    const std::size_t colon = Text.find(':', Pos);
    if (colon == std::string_view::npos || colon - Pos > 10) return std::nullopt;
    const std::optional<std::int32_t> length = StrictToInt(Text.substr(Pos, colon - Pos));
    if (!length || *length < 0 || Text.size() - colon - 1 < static_cast<std::size_t>(*length)) {
      return std::nullopt;
    }
    Pos = colon + 1 + static_cast<std::size_t>(*length);
    return std::string(Text.substr(colon + 1, static_cast<std::size_t>(*length)));
  }
};

}  // namespace quillpost::journal
