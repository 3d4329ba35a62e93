// SPDX-License-Identifier: MIT

// The plain ASCII stand-in for a CP437 glyph in an .asc template.
#pragma once

#include <cstdint>

namespace quillpost {

// Lines and corners become - = | +, blocks and shades # % : . and other
// bytes that are not printable ASCII a blank.
char AsciiGlyph(std::uint8_t glyph);

}  // namespace quillpost
