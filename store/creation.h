// SPDX-License-Identifier: MIT

// The plan of a creation (store/plan.h): each variant's bulletin, and the
// bulletin's kept text, rendered and staged complete under its temporary
// name before the journal, put into place under its own name. A kept text
// left at the number (one of no bulletin: the folder is quillpost's own) is
// replaced.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/themes.h"
#include "store/board_dirs.h"
#include "store/plan.h"
#include "store/store.h"

namespace quillpost {

TPlan CreationPlan(const TStore& store, const TThemeArr& themes, const std::string& iniPath,
                   std::int32_t n);

// The names bulletin n of a tail is put into place under in a directory: its
// own files as listed, each replaced, or, when it has none, the one name
// placed. What a creation, a rendering and a kept text's replacement do.
std::vector<std::string> PlacedNamesOf(const TDirListing& listing, std::int32_t n,
                                       std::string_view tail);

// The steps that put them into place, from their temporary names.
void AddPlacements(TDirPlan& own, const TDirListing& listing, std::int32_t n,
                   std::string_view tail);

}  // namespace quillpost
