// SPDX-License-Identifier: MIT

#include "store/board_dirs.h"

#include "store/listing.h"
#include "store/naming.h"
#include "store/texts.h"

namespace quillpost {

std::vector<TBoardDir> BoardDirsOf(const TThemeArr& themes, const std::string& iniPath) {
  std::vector<TBoardDir> dirs;
  for (const TTheme& theme : themes) {
    for (const TVariant& variant : theme.Variants) {
      TBoardDir* own = nullptr;
      for (TBoardDir& dir : dirs) {
        if (dir.Dir == variant.Dir) own = &dir;
      }
      if (own == nullptr) own = &dirs.emplace_back(TBoardDir{variant.Dir, {}, false});
      own->Tails.push_back(variant.Tail);
    }
  }
  dirs.push_back(TBoardDir{KeptTextsDir(iniPath), {std::string(kKeptTextTail)}, true});
  return dirs;
}

TPlan BuildPlan(TPlan plan, const TStore& store, const std::vector<TBoardDir>& dirs,
                const TDirSteps& steps, TEmptyDirs empty) {
  for (const TBoardDir& dir : dirs) {
    TDirPlan& own = DirPlanOf(plan, dir.Dir);
    steps(own, dir, ListingOf(store, dir.Dir));
    const bool keep = empty == TEmptyDirs::ThemesKept && !dir.KeptTexts;
    if (own.Steps.empty() && !keep && &own == &plan.Dirs.back()) plan.Dirs.pop_back();
  }
  return plan;
}

}  // namespace quillpost
