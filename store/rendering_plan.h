// SPDX-License-Identifier: MIT

// The plan of rendering every bulletin again (store/plan.h): every file of
// bulletins 1..n in every variant of every theme gets the content rendered
// from the bulletin's kept text, which the command stages complete under
// the file's temporary name before the journal. A variant's own file that
// exists is replaced; one that is missing (a theme just added, a variant
// that lacked the bulletin) is placed (AddPlacements, store/creation.h).
// The bulletins' other files (bullet3.bak) and the kept texts stay.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/themes.h"
#include "store/plan.h"
#include "store/store.h"

namespace quillpost {

// The names bulletin n of the variant is written under (PlacedNamesOf).
std::vector<std::string> RenderedNamesOf(const TStore& store, const TVariant& variant,
                                         std::int32_t n);

// Rendering bulletins 1..count again in these themes: for every name
// RenderedNamesOf gives, its temporary file renamed over it or into place.
TPlan RenderingPlan(const TStore& store, const TThemeArr& themes, const std::string& iniPath,
                    std::int32_t count);

}  // namespace quillpost
