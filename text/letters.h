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

// Replaces a text that IsUtf8BeyondAscii by what each of its characters is
// written as: in ANSI variants its code page 437 byte, else its ASCII
// stand-in; in ASCII variants (asciiMode) its stand-in; "?" for a
// character with neither. Any other text is translated as TranslateGerman
// translates it.
void TranslateLetters(TByteArray& text, bool asciiMode);

}  // namespace quillpost
