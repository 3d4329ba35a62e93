// SPDX-License-Identifier: MIT

// The plan of a replacement (store/plan.h): each variant's own file of the
// bulletin gets new content, which the command writes complete and durable
// under the file's temporary name (TemporaryFileName) before the journal;
// the step renames it over the file. A variant without its own file of the
// bulletin gets none, and the bulletin's other files (bullet3.bak) stay.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/themes.h"
#include "store/plan.h"
#include "store/store.h"

namespace quillpost {

// Replacing bulletin n in these themes: for every name OwnFilesOf
// (store/naming.h) gives,
// its temporary file renamed over it.
TPlan ReplacementPlan(const TStore& store, const TThemeArr& themes, std::int32_t n);

}  // namespace quillpost
