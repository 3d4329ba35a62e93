// SPDX-License-Identifier: MIT

#include "maker/ascii.h"

namespace quillpost {

char AsciiGlyph(std::uint8_t glyph) {
  if (glyph >= 32 && glyph < 127) return static_cast<char>(glyph);
  switch (glyph) {
    case 0xB3:
    case 0xBA: return '|';  // vertical lines
    case 0xC4: return '-';
    case 0xCD: return '=';
    case 0xB0: return '.';  // light shade
    case 0xB1: return ':';
    case 0xB2: return '%';
    case 0xDB:
    case 0xDC:
    case 0xDD:
    case 0xDE:
    case 0xDF: return '#';  // blocks
    case 0xF9:
    case 0xFA: return '.';
    case 0xFE: return '*';
    default: break;
  }
  // The corners and tees of single and double lines.
  if ((glyph >= 0xB4 && glyph <= 0xDA)) return '+';
  return ' ';
}

}  // namespace quillpost
