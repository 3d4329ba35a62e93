// SPDX-License-Identifier: MIT

// The checks that keep every changing command from changing themes that are not in
// step, or that share a directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/themes.h"
#include "store/store.h"

namespace quillpost {

// Raises unless every theme holds exactly 1..C for one common C; the
// refusal carries `hints`.
void CheckThemesInSync(const TStore& store, const TThemeArr& themes,
                       const std::vector<std::string>& hints = {});

// The same check, but a theme that holds no bulletin at all passes too: a
// theme just added to quillpost.ini, which rendering every bulletin again
// fills. Every other theme holds exactly 1..C, C the count of the fullest.
void CheckThemesInSyncOrEmpty(const TStore& store, const TThemeArr& themes,
                              const std::vector<std::string>& hints = {});

// The themes that hold no bulletin file at all while every other theme
// holds the same 1..C (C at least 1) and nothing above: what the second
// check lets through and the first refuses. None when the themes differ in
// any other way.
std::vector<const TTheme*> ThemesToFill(const TStore& store, const TThemeArr& themes);

// The bulletin count of the fullest theme.
std::int32_t FullestCount(const TStore& store, const TThemeArr& themes);

// Raises when two themes name the same directory (by identity, not by
// spelling): deleting and renumbering in one would change the other.
void CheckThemesOwnDirectories(const TThemeArr& themes);

}  // namespace quillpost
