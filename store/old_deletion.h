// SPDX-License-Identifier: MIT

// A deletion that quillpost 0.3.0 recorded in its journal and left
// unfinished, on a board that has kept texts since: 0.3.0 knew none, so its
// plan renumbers the themes alone, and the texts above the deleted bulletin
// would keep their numbers (a later rerender would bring the deleted
// bulletin back). 0.3.0 never touched the texts' folder, so it is still as
// it was before that deletion, and the texts' part of the same deletion is
// made from it.
#pragma once

#include <string>

#include "config/themes.h"
#include "store/journal.h"
#include "store/plan.h"

namespace quillpost {

// Whether the journal is one of 0.3.0 (it names no board).
bool IsOldJournal(const TJournal& journal);

// The kept texts' folder's steps of the deletion that an old journal's
// plan stands for (its text removed, those above it renumbered, up to the
// highest bulletin the plan renumbers): a plan of that folder alone, empty
// when the folder holds no text the deletion touches.
TPlan KeptTextsOfOldDeletion(const TPlan& plan, const TThemeArr& themes,
                             const std::string& iniPath);

}  // namespace quillpost
