// SPDX-License-Identifier: MIT

// Reading the fields of a journal line, shared by the journal's two
// formats. Every call fails softly (no value), so that a damaged journal is
// simply "not a journal".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillpost::journal {

struct TReader {
  std::string_view Text;
  std::size_t Pos = 0;

  bool AtEnd() const;
  bool AtLineEnd() const;
  // Steps over the CR LF that ends a line.
  bool EndLine();
  // The bytes up to the next blank or line end; none when that is empty.
  std::optional<std::string> Word();
  // One blank.
  bool Space();
  // A blank, then a word.
  std::optional<std::string> SpacedWord();
  // A blank, then a number in 0..limit of plain decimal digits.
  std::optional<std::int32_t> Integer(std::int32_t limit);
  // A blank, then a field: its length, a colon and that many bytes.
  std::optional<std::string> Bytes();
  // The same, as a view of the text.
  std::optional<std::string_view> BytesView();
};

}  // namespace quillpost::journal
