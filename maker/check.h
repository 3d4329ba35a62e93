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
  std::int32_t Lines = 0;    // the template's lines before the 0x1A
  std::int32_t BadLine = 0;  // the first line that is not its row; 0 when none
  std::string Why;
};

// The screen is as wide as the SAUCE record says, else `widthWithoutSauce`.
TRowCheck CheckScreenRows(std::string_view bytes, std::int32_t widthWithoutSauce = 80);

}  // namespace quillpost
