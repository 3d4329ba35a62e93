// SPDX-License-Identifier: MIT

// The plan of a deletion (store/plan.h), made from the store's listings:
// per directory (store/board_dirs.h), every entry of the bulletin removed
// (in the kept texts' folder its text), then the own files above it renamed
// down by one, number by number.
#pragma once

#include <cstdint>
#include <string>

#include "config/themes.h"
#include "store/plan.h"
#include "store/store.h"

namespace quillpost {

// Deleting bulletin n of count from these themes, as the store shows them.
// A variant's own file of a number is every entry named "bullet<k><tail>"
// without regard to letter case, as the count sees it; a rename keeps its
// spelling and changes only the number.
TPlan DeletionPlan(const TStore& store, const TThemeArr& themes, const std::string& iniPath,
                   std::int32_t n, std::int32_t count);

// Whether an entry of the top bulletin, count, is no variant's own file
// (bullet12.txt): deleting any lower bulletin would leave it alone above
// the others, which every next run refuses. Its full path, or "".
std::string StrayAtTop(const TStore& store, const TThemeArr& themes, std::int32_t count);

}  // namespace quillpost
