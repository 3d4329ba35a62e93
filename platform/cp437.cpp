// SPDX-License-Identifier: MIT

#include "platform/cp437.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/utf8.h"

namespace quillpost::platform {

namespace {

// Unicode code points of the bytes 128 to 255.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// The glyphs of the control bytes 0 to 31 in the CP437 font; NUL is a
// blank cell.
constexpr std::array<char16_t, 32> kControlGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
constexpr char16_t kDeleteGlyph = 0x2302;

bool IsControlGlyph(std::uint8_t b) { return b < 32 || b == 127; }

char16_t ControlGlyph(std::uint8_t b) { return b == 127 ? kDeleteGlyph : kControlGlyphs[b]; }
// The length of the run of ASCII bytes that text starts with, looked at
// eight bytes at a time while none of them has its high bit set.
std::size_t AsciiRunLength(std::string_view text) {
  std::size_t length = 0;
  for (; length + 8 <= text.size(); length += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + length, sizeof word);
    if ((word & 0x8080808080808080ULL) != 0) break;
  }
  while (length < text.size() && static_cast<std::uint8_t>(text[length]) < 128) ++length;
  return length;
}

char16_t Cp437Char(char c) {
  const auto b = static_cast<std::uint8_t>(c);
  return b < 128 ? char16_t{b} : kUpperHalf[b - 128];
}

}  // namespace

void AppendCp437AsUtf8(std::string& out, std::string_view text) {
  out.reserve(out.size() + text.size() * 3);
  std::size_t i = 0;
  while (i < text.size()) {
    // ASCII is the same in both, and most of a title: copied a run at a time.
    const std::size_t next = i + AsciiRunLength(text.substr(i));
    out.append(text.substr(i, next - i));
    if (next == text.size()) break;
    AppendUtf8(out, kUpperHalf[static_cast<std::uint8_t>(text[next]) - 128]);
    i = next + 1;
  }
}

std::u16string Cp437ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char c : text) out.push_back(Cp437Char(c));
  return out;
}

void AppendCp437GlyphsAsUtf8(std::string& out, std::string_view text) {
  out.reserve(out.size() + text.size() * 3);
  for (char c : text) {
    const auto b = static_cast<std::uint8_t>(c);
    if (IsControlGlyph(b)) {
      AppendUtf8(out, ControlGlyph(b));
    } else {
      AppendCp437AsUtf8(out, std::string_view(&c, 1));
    }
  }
}

std::u16string Cp437GlyphsToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto b = static_cast<std::uint8_t>(c);
    out.push_back(IsControlGlyph(b) ? ControlGlyph(b) : Cp437Char(c));
  }
  return out;
}

void AppendCp437GlyphsAsBytes(std::string& out, std::string_view text) {
  out.reserve(out.size() + text.size());
  for (char c : text) {
    const auto b = static_cast<std::uint8_t>(c);
    out.push_back(b == 0 ? ' ' : IsControlGlyph(b) ? '?' : c);
  }
}

}  // namespace quillpost::platform
