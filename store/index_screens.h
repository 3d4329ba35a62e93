// SPDX-License-Identifier: MIT

// The index screens as files of the board: where each theme's are written,
// the checks that keep them apart from the bulletins and from each other,
// and their steps in a plan. An index screen is no bulletin: its name holds
// no number, so no count, listing or sync check ever sees it.
#pragma once

#include <string>
#include <string_view>

#include "config/themes.h"
#include "store/plan.h"

namespace quillpost {

// Raises when an index screen would be named as a bulletin (and so be
// counted as one), or when two themes would write the same index screen.
void CheckIndexScreens(const TThemeArr& themes);

// Whether any theme has an index template.
bool HasIndexScreens(const TThemeArr& themes);

// A step for each index screen of the themes, theme by theme, each added
// after the steps its directory has so far: the prepared screen put in
// place over the one there (Replace), or where none is yet (Place).
void AddIndexScreenSteps(TPlan& plan, const TThemeArr& themes);

// Whether the step is one that AddIndexScreenSteps makes: the temporary
// name of an index screen put in place under its own name, a name of no
// bulletin that ends in a variant's tail. The only steps besides those of
// bulletin names that a plan read from a journal may hold.
bool IsIndexScreenStep(TStepKind kind, std::string_view from, std::string_view to);

}  // namespace quillpost
