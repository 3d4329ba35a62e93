// SPDX-License-Identifier: MIT

#include "store/journal_reader.h"

#include "text/strings.h"

namespace quillpost::journal {

bool TReader::AtEnd() const { return Pos >= Text.size(); }

bool TReader::AtLineEnd() const { return Text.substr(Pos, 2) == "\r\n"; }

bool TReader::EndLine() {
  if (!AtLineEnd()) return false;
  Pos += 2;
  return true;
}

std::optional<std::string> TReader::Word() {
  const std::size_t end = Text.find_first_of(" \r", Pos);
  if (end == std::string_view::npos || end == Pos) return std::nullopt;
  std::string word(Text.substr(Pos, end - Pos));
  Pos = end;
  return word;
}

bool TReader::Space() {
  if (Pos >= Text.size() || Text[Pos] != ' ') return false;
  ++Pos;
  return true;
}

std::optional<std::string> TReader::SpacedWord() {
  if (!Space()) return std::nullopt;
  return Word();
}

std::optional<std::int32_t> TReader::Integer(std::int32_t limit) {
  const std::optional<std::string> word = SpacedWord();
  if (!word || word->size() > 10) return std::nullopt;
  for (char c : *word) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  const std::optional<std::int32_t> value = StrictToInt(*word);
  if (!value || *value > limit) return std::nullopt;
  return value;
}

// A length of more than ten digits is no length any journal holds, and
// one beyond the bytes left is a journal cut short.
std::optional<std::string> TReader::Bytes() {
  const std::optional<std::string_view> bytes = BytesView();
  if (!bytes) return std::nullopt;
  return std::string(*bytes);
}

std::optional<std::string_view> TReader::BytesView() {
  if (!Space()) return std::nullopt;
  const std::size_t colon = Text.find(':', Pos);
  if (colon == std::string_view::npos || colon - Pos > 10) return std::nullopt;
  const std::optional<std::int32_t> length = StrictToInt(Text.substr(Pos, colon - Pos));
  if (!length || *length < 0 || Text.size() - colon - 1 < static_cast<std::size_t>(*length)) {
    return std::nullopt;
  }
  Pos = colon + 1 + static_cast<std::size_t>(*length);
  return Text.substr(colon + 1, static_cast<std::size_t>(*length));
}

}  // namespace quillpost::journal
