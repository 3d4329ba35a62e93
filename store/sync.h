// SPDX-License-Identifier: MIT

// The checks that keep new and delete from changing themes that are not in
// step, or that share a directory.
#pragma once

#include "config/themes.h"
#include "store/store.h"

namespace quillpost {

// Raises unless every theme holds exactly 1..C for one common C.
void CheckThemesInSync(const TStore& store, const TThemeArr& themes);

// Raises when two themes name the same directory (by identity, not by
// spelling): deleting and renumbering in one would change the other.
void CheckThemesOwnDirectories(const TThemeArr& themes);

}  // namespace quillpost
