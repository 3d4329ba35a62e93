// SPDX-License-Identifier: MIT

#include "text/german.h"

#include <array>

namespace quillpost {

namespace {

struct TGermanLetter {
  std::uint8_t Utf8Lead;
  std::uint8_t Utf8Second;
  std::uint8_t Cp437;
  std::uint8_t Latin1;
  char Ascii[2];
};

constexpr std::array<TGermanLetter, 7> kGermanLetters{{
    {0xC3, 0xA4, 0x84, 0xE4, {'a', 'e'}},
    {0xC3, 0x84, 0x8E, 0xC4, {'A', 'e'}},
    {0xC3, 0xB6, 0x94, 0xF6, {'o', 'e'}},
    {0xC3, 0x96, 0x99, 0xD6, {'O', 'e'}},
    {0xC3, 0xBC, 0x81, 0xFC, {'u', 'e'}},
    {0xC3, 0x9C, 0x9A, 0xDC, {'U', 'e'}},
    {0xC3, 0x9F, 0xE1, 0xDF, {'s', 's'}},
}};

const TGermanLetter* FindUtf8Pair(std::uint8_t lead, std::uint8_t second) {
  for (const TGermanLetter& letter : kGermanLetters) {
    if (letter.Utf8Lead == lead && letter.Utf8Second == second) return &letter;
  }
  return nullptr;
}

const TGermanLetter* FindSingleByte(std::uint8_t b) {
  for (const TGermanLetter& letter : kGermanLetters) {
    if (letter.Cp437 == b || letter.Latin1 == b) return &letter;
  }
  return nullptr;
}

void Emit(TByteArray& out, const TGermanLetter& letter, bool asciiMode) {
  if (asciiMode) {
    out.push_back(static_cast<std::uint8_t>(letter.Ascii[0]));
    out.push_back(static_cast<std::uint8_t>(letter.Ascii[1]));
  } else {
    out.push_back(letter.Cp437);
  }
}

}  // namespace

void TranslateGerman(TByteArray& text, bool asciiMode) {
  constexpr std::uint8_t kBlank = 32;
  TByteArray out;
  // Letter pairs can make the text longer; the vector's own growth keeps that
  // linear even for a text made only of umlauts.
  out.reserve(text.size() + 8);
  std::size_t i = 0;
  while (i < text.size()) {
    const std::uint8_t b = text[i];
    if (b < 128) {
      out.push_back(b);
      ++i;
      continue;
    }
    const std::uint8_t next = i + 1 < text.size() ? text[i + 1] : 0;
    if (const TGermanLetter* pair = FindUtf8Pair(b, next)) {
      Emit(out, *pair, asciiMode);
      i += 2;
    } else if (const TGermanLetter* single = FindSingleByte(b)) {
      Emit(out, *single, asciiMode);
      ++i;
    } else {
      out.push_back(asciiMode ? kBlank : b);
      ++i;
    }
  }
  text = std::move(out);
}

}  // namespace quillpost
