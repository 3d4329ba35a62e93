// SPDX-License-Identifier: MIT

// The directories a change of the board may touch, as every plan maker
// walks them: each theme folder once, in the order the themes and their
// variants first name it, with the tails of the variants kept there; then
// the kept texts' folder (store/texts.h), whose files are bulletin files
// with the one tail ".txt". A plan maker gives the steps of one directory
// from its listing and its tails, and BuildPlan walks them all, so no plan
// can forget a directory, the kept texts' included.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "config/themes.h"
#include "store/plan.h"
#include "store/store.h"

namespace quillpost {

struct TBoardDir {
  std::string Dir;  // ending in a delimiter
  // The tails of the own files kept here: its variants' in the order the
  // theme names them, or ".txt" alone for the kept texts.
  std::vector<std::string> Tails;
  // The kept texts' folder: in no theme's sync check, so its other entries
  // are left alone, and a text may stand at a number without a bulletin.
  bool KeptTexts = false;
};

std::vector<TBoardDir> BoardDirsOf(const TThemeArr& themes, const std::string& iniPath);

// Adds the steps of one directory to its plan, from the store's listing.
using TDirSteps =
    std::function<void(TDirPlan& own, const TBoardDir& dir, const TDirListing& listing)>;

// Which directories stay in a plan without a step: a deletion names every
// theme folder, the other plans only those they change.
enum class TEmptyDirs { Dropped, ThemesKept };

// The plan with the steps `steps` gives each directory of BoardDirsOf, in
// that order. Any further kind of per-directory step of every plan goes
// here, after `steps`.
TPlan BuildPlan(TPlan plan, const TStore& store, const std::vector<TBoardDir>& dirs,
                const TDirSteps& steps, TEmptyDirs empty = TEmptyDirs::Dropped);

}  // namespace quillpost
