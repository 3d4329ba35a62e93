// SPDX-License-Identifier: MIT

#include "store/replacement.h"

#include "files/atomic.h"
#include "store/listing.h"
#include "store/naming.h"
#include "text/strings.h"

namespace quillpost {

TPlan ReplacementPlan(const TStore& store, const TThemeArr& themes, std::int32_t n) {
  TPlan plan{TChangeKind::Replacement, n, 0, {}};
  for (const TTheme& theme : themes) {
    for (const TVariant& variant : theme.Variants) {
      for (const std::string& name : OwnFilesOf(store, variant, n)) {
        AddStep(DirPlanOf(plan, variant.Dir), TStepKind::Replace, TemporaryName(name), name);
      }
    }
  }
  return plan;
}

}  // namespace quillpost
