// SPDX-License-Identifier: MIT

#include "store/replacement.h"

#include "store/board_dirs.h"
#include "store/creation.h"
#include "store/naming.h"

namespace quillpost {

TPlan ReplacementPlan(const TStore& store, const TThemeArr& themes, const std::string& iniPath,
                      std::int32_t n) {
  const auto steps = [n](TDirPlan& own, const TBoardDir& dir, const TDirListing& listing) {
    for (const std::string& tail : dir.Tails) {
      if (dir.KeptTexts) {
        AddPlacements(own, listing, n, tail);
        continue;
      }
      for (const std::string& name : OwnFilesIn(listing, n, tail))
        AddStep(own, TStepKind::Replace, TemporaryName(name), name);
    }
  };
  return BuildPlan(TPlan{TChangeKind::Replacement, n, 0, {}}, store, BoardDirsOf(themes, iniPath),
                   steps);
}

}  // namespace quillpost
