// SPDX-License-Identifier: MIT

#include "store/rendering_plan.h"

#include "store/board_dirs.h"
#include "store/creation.h"
#include "store/listing.h"

namespace quillpost {

std::vector<std::string> RenderedNamesOf(const TStore& store, const TVariant& variant,
                                         std::int32_t n) {
  return PlacedNamesOf(ListingOf(store, variant.Dir), n, variant.Tail);
}

TPlan RenderingPlan(const TStore& store, const TThemeArr& themes, const std::string& iniPath,
                    std::int32_t count) {
  // The kept texts are what is rendered: their folder gets no step.
  const auto steps = [count](TDirPlan& own, const TBoardDir& dir, const TDirListing& listing) {
    if (dir.KeptTexts) return;
    for (const std::string& tail : dir.Tails) {
      for (std::int32_t n = 1; n <= count; ++n) AddPlacements(own, listing, n, tail);
    }
  };
  return BuildPlan(TPlan{TChangeKind::Rendering, count, 0, {}}, store, BoardDirsOf(themes, iniPath),
                   steps);
}

}  // namespace quillpost
