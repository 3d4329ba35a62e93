// SPDX-License-Identifier: MIT

// What a display file holds besides plain text: ANSI sequences, Mystic pipe
// colour codes and control bytes. None of these functions fails.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillpost {

// The visible text of a line: ANSI sequences, other escapes, pipe codes
// such as |0F or |CL and the control bytes 1 to 31 removed.
std::string StripDisplayCodes(std::string_view line);
// The same into `visible`, whose memory one call leaves to the next.
void StripDisplayCodesInto(std::string& visible, std::string_view line);

// The length of the display code that starts at `pos` (an ANSI sequence, up
// to the end of the line when it never ends; ESC and the byte after it; a
// pipe code): the bytes that StripDisplayCodes removes together. 1 for a
// control byte, 0 for visible text.
std::size_t DisplayCodeLength(std::string_view line, std::size_t pos);

// Moves the cursor-positioning sequence at the very start of a line (ESC [
// row H, ESC [ row ; col H, the same with f, ESC [ row d) down by `offset`
// rows; any other line comes back unchanged.
std::string ShiftCursorRow(std::string_view line, std::int32_t offset);

}  // namespace quillpost
