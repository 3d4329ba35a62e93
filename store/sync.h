// SPDX-License-Identifier: MIT

// The checks that keep every changing command from changing themes that are not in
// step, or that share a directory.
#pragma once

#include <cstdint>

#include "config/themes.h"
#include "store/store.h"

namespace quillpost {

// Raises unless every theme holds exactly 1..C for one common C.
void CheckThemesInSync(const TStore& store, const TThemeArr& themes);

// The same check, but a theme that holds no bulletin at all passes too: a
// theme just added to quillpost.ini, which rendering every bulletin again
// fills. Every other theme holds exactly 1..C, C the count of the fullest.
void CheckThemesInSyncOrEmpty(const TStore& store, const TThemeArr& themes);

// The bulletin count of the fullest theme.
std::int32_t FullestCount(const TStore& store, const TThemeArr& themes);

// Raises when two themes name the same directory (by identity, not by
// spelling): deleting and renumbering in one would change the other.
void CheckThemesOwnDirectories(const TThemeArr& themes);

}  // namespace quillpost
