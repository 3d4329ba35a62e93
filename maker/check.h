// SPDX-License-Identifier: MIT

// Whether a template's file lines are its screen rows, as quillpost needs:
// line i drawn on row i, and the next line starting at column 1 of the row
// below whatever the terminal's wrap rule.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillpost {

struct TRowCheck {
  std::int32_t Width = 80;   // the screen's width it was checked at
  std::int32_t Lines = 0;    // the template's lines before the 0x1A
  std::int32_t BadLine = 0;  // the first line that is not its row; 0 when none
  std::string Why;
};

// The screen is as wide as the SAUCE record says, else `widthWithoutSauce`.
// A template with fewer lines than the rows its record gives is refused
// too: quillpost counts lines, and an area on the rows it lacks fails.
TRowCheck CheckScreenRows(std::string_view bytes, std::int32_t widthWithoutSauce = 80,
                          const std::string& name = "the template");

}  // namespace quillpost
