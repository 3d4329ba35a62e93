// SPDX-License-Identifier: MIT

#include "store/rendering_plan.h"

#include "files/atomic.h"
#include "store/naming.h"
#include "store/replacement.h"

namespace quillpost {

std::vector<std::string> RenderedNamesOf(const TStore& store, const TVariant& variant,
                                         std::int32_t n) {
  std::vector<std::string> names = OwnFilesOf(store, variant, n);
  if (names.empty()) names.push_back(BulletinName(n, variant.Tail));
  return names;
}

TPlan RenderingPlan(const TStore& store, const TThemeArr& themes, std::int32_t count) {
  TPlan plan{TChangeKind::Rendering, count, 0, {}};
  for (const TTheme& theme : themes) {
    for (const TVariant& variant : theme.Variants) {
      TDirPlan& dir = DirPlanOf(plan, variant.Dir);
      for (std::int32_t n = 1; n <= count; ++n) {
        const std::vector<std::string> own = OwnFilesOf(store, variant, n);
        for (const std::string& name : own)
          AddStep(dir, TStepKind::Replace, TemporaryName(name), name);
        // Only a variant without its own file of n gets a new name.
        if (own.empty()) {
          const std::string name = BulletinName(n, variant.Tail);
          AddStep(dir, TStepKind::Place, TemporaryName(name), name);
        }
      }
    }
  }
  return plan;
}

}  // namespace quillpost
