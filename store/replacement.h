// SPDX-License-Identifier: MIT

// The plan of a replacement (store/plan.h): each variant's own file of the
// bulletin gets new content, which the command stages complete under the
// file's temporary name before the journal; the step renames it over the
// file. A variant without its own file of the bulletin gets none, and the
// bulletin's other files (bullet3.bak) stay. The kept text is replaced, or
// placed for a bulletin that had none.
#pragma once

#include <cstdint>
#include <string>

#include "config/themes.h"
#include "store/plan.h"
#include "store/store.h"

namespace quillpost {

// Replacing bulletin n in these themes: for every own file (OwnFilesOf,
// store/naming.h), its temporary file renamed over it.
TPlan ReplacementPlan(const TStore& store, const TThemeArr& themes, const std::string& iniPath,
                      std::int32_t n);

}  // namespace quillpost
