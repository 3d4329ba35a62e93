// SPDX-License-Identifier: MIT

// What preview and show share: the screen a request names, and a display
// file written as that screen's rows for the sysop's own terminal.
#pragma once

#include <string_view>

#include "commands/commands.h"
#include "commands/locks.h"
#include "config/themes.h"

namespace quillpost {

// quillpost.ini's themes, loaded under the change lock shared (as list
// reads), which `held` keeps to the end of the command: preview and show
// never see a template or a bulletin half way through a change.
TThemeArr LoadThemesToRead(THeldLock& held);

struct TScreenChoice {
  const TTheme* Theme;
  const TVariant* Variant;
};

// The theme named as the sections are matched (in any letter case), the
// first one when none is named; its variant of the tail (in any letter
// case), the first one when none is named. Raises for a name or tail that
// is not there, naming those that are.
TScreenChoice ChooseScreen(const TThemeArr& themes, const TScreenRequest& request);

// The same among the theme's index templates; raises for a theme that has
// none.
TScreenChoice ChooseIndexScreen(const TThemeArr& themes, const TScreenRequest& request);

// The display file as a caller's terminal of the variant's width holds it,
// one line per row of the screen. An ANSI variant's rows carry their
// colours, Mystic's pipe codes among them, unless the request is plain; an
// ASCII variant is shown without colours, as callers without ANSI see it:
// its pipe codes print nothing.
void WriteScreen(const TVariant& variant, std::string_view bytes, bool plain);

}  // namespace quillpost
