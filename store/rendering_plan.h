// SPDX-License-Identifier: MIT

// The plan of rendering every bulletin again (store/plan.h): every file of
// bulletins 1..n in every variant of every theme gets the content rendered
// from the bulletin's kept text, which the command writes complete and
// durable under the file's temporary name (TemporaryFileName) before the
// journal. A variant's own file that exists is replaced; one that is
// missing (a theme just added, a variant that lacked the bulletin) is
// placed. The bulletins' other files (bullet3.bak) stay.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/themes.h"
#include "store/plan.h"
#include "store/store.h"

namespace quillpost {

// The names bulletin n of the variant is written under: its own files as
// the store lists them (OwnFilesOf), or, when it has none, the one name it
// gets.
std::vector<std::string> RenderedNamesOf(const TStore& store, const TVariant& variant,
                                         std::int32_t n);

// Rendering bulletins 1..count again in these themes: for every name
// RenderedNamesOf gives, its temporary file renamed over it or into place.
TPlan RenderingPlan(const TStore& store, const TThemeArr& themes, std::int32_t count);

}  // namespace quillpost
