// SPDX-License-Identifier: MIT

// The index screens of a change: rendered from the titles the board will
// hold once the change is made, and staged under their temporary names
// before the journal, so that the plan that changes the bulletins puts
// them in place too and the menu never lists another board than the one
// there is.
#pragma once

#include <string>
#include <vector>

#include "commands/rendering.h"
#include "config/themes.h"
#include "store/plan.h"
#include "store/store.h"

namespace quillpost {

// Each theme's titles of bulletins 1..count, theme by theme.
using TBoardTitles = std::vector<std::vector<std::string>>;

// The titles of the bulletins every theme with an index holds now (none
// for a theme without: they would be read for nothing).
TBoardTitles CurrentTitles(const TStore& store, const TThemeArr& themes);

// The title the theme shows once these rendered files are in place: list
// reads the first variant that holds the bulletin, the first rendered.
std::string RenderedTitle(const TStore& store, const std::vector<TRenderedBulletin>& rendered,
                          const TTheme& theme);

// Renders every index screen of the themes from these titles and stages
// each (files/staged.h), complete and flushed, one at a time; then flushes
// their folders. A failure raises, and the journaled run rolls back what
// was staged.
void StageIndexScreens(const TThemeArr& themes, const TBoardTitles& titles);

// After a change was taken back (new on a failure that is no kill): each
// index screen that the plan put in place gets what the board holds again,
// the screen of `titles` where it replaced one, none where it placed one.
// The screens whose steps were not made are left to the staged files'
// removal.
void RestoreIndexScreens(const TThemeArr& themes, const TPlan& plan, const TBoardTitles& titles);

}  // namespace quillpost
