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

// The variant's own files of bulletin n as the store lists them: every
// entry named "bullet<n><tail>" without regard to letter case, in the
// spelling the directory holds; none when the variant lacks it.
std::vector<std::string> OwnFilesOf(const TStore& store, const TVariant& variant, std::int32_t n);

// Replacing bulletin n in these themes: for every name OwnFilesOf gives,
// its temporary file renamed over it.
TPlan ReplacementPlan(const TStore& store, const TThemeArr& themes, std::int32_t n);

}  // namespace quillpost
