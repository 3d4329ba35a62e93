// SPDX-License-Identifier: MIT

#include "store/creation.h"

#include "files/atomic.h"
#include "store/naming.h"

namespace quillpost {

TPlan CreationPlan(const TThemeArr& themes, std::int32_t n) {
  TPlan plan{TChangeKind::Creation, n, 0, {}};
  for (const TTheme& theme : themes) {
    for (const TVariant& variant : theme.Variants) {
      const std::string name = BulletinName(n, variant.Tail);
      AddStep(DirPlanOf(plan, variant.Dir), TStepKind::Place, TemporaryName(name), name);
    }
  }
  return plan;
}

}  // namespace quillpost
