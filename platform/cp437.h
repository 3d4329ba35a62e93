// SPDX-License-Identifier: MIT

// Code page 437, the character set of DOS and of ANSI display files. Used
// where a title read from a display file must be shown on a UTF-8 terminal
// or through the wide console API of Windows.
#pragma once

#include <string>
#include <string_view>

namespace quillpost::platform {

// Appends the text to `out` as UTF-8: bytes below 128 stay as they are,
// the upper half becomes its characters.
void AppendCp437AsUtf8(std::string& out, std::string_view text);

// Every byte as one UTF-16 unit: bytes below 128 as they are, the upper
// half as its character.
std::u16string Cp437ToUtf16(std::string_view text);

// The same two for the cells of a screen, where the control bytes are
// glyphs too (1 a face, 127 a house) and NUL is a blank cell.
void AppendCp437GlyphsAsUtf8(std::string& out, std::string_view text);
std::u16string Cp437GlyphsToUtf16(std::string_view text);

// Screen cells as bytes for a console that takes them unconverted: a control
// byte, which such a console would act on, becomes "?", NUL a blank.
void AppendCp437GlyphsAsBytes(std::string& out, std::string_view text);

}  // namespace quillpost::platform
