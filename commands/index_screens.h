// SPDX-License-Identifier: MIT

// The index screens of a change: rendered from the titles the board will
// hold once the change is made, and staged under their temporary names
// before the journal, so that the plan that changes the bulletins puts
// them in place too and the menu never lists another board than the one
// there is.
#pragma once

#include <string>
#include <vector>

#include "config/themes.h"
#include "store/store.h"

namespace quillpost {

// Each theme's titles of bulletins 1..count, theme by theme.
using TBoardTitles = std::vector<std::vector<std::string>>;

// The titles of the bulletins every theme holds now.
TBoardTitles CurrentTitles(const TStore& store, const TThemeArr& themes);

// Renders every index screen of the themes from these titles and stages
// each (files/staged.h), complete and flushed, one at a time; then flushes
// their folders. A failure raises, and the journaled run rolls back what
// was staged.
void StageIndexScreens(const TThemeArr& themes, const TBoardTitles& titles);

}  // namespace quillpost
