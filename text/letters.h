// SPDX-License-Identifier: MIT

// Every letter of a UTF-8 text that a variant can show: the characters of
// code page 437 as its bytes in ANSI variants, an ASCII stand-in for the
// rest and in ASCII variants. A theme asks for it (Letters=All); without
// that, and for a text that is no UTF-8, the German letters alone are
// translated, as they always were. Translating never fails.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/bytes.h"

namespace quillpost {

// One character beyond ASCII: its code point, its byte in code page 437 (0
// when the code page has none) and what stands for it where that byte
// cannot: the base letter of a letter with a mark, the German letter
// pairs, a symbol's ASCII form; empty for none.
struct TLetter {
  std::uint32_t CodePoint;
  std::uint8_t Cp437;
  std::string_view Ascii;
};

// The table, by code point. The README's table is made from it
// (tools/letters-table).
std::span<const TLetter> LetterTable();

// Whether the bytes are valid UTF-8 that holds at least one character
// beyond ASCII: the texts that TranslateLetters decodes.
bool IsUtf8BeyondAscii(std::string_view text);

// Whether a code point is a Latin letter with a mark (é, ł, ø, å, ...):
// those get their base letter in the ASCII variants only.
bool IsLetterWithMark(std::uint32_t codePoint);

// What one character beyond ASCII is written as: in ANSI variants its code
// page 437 byte, else the ASCII stand-in of a symbol; in ASCII variants
// (asciiMode) its stand-in, the base letter of a letter with a mark
// included. Empty where it has none: it is written as "?".
std::string_view WrittenAs(std::uint32_t codePoint, bool asciiMode);

// Replaces a text that IsUtf8BeyondAscii by what each of its characters is
// written as (WrittenAs, "?" for none). Any other text is translated as
// TranslateGerman translates it.
void TranslateLetters(TByteArray& text, bool asciiMode);

}  // namespace quillpost
