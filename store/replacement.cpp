// SPDX-License-Identifier: MIT

#include "store/replacement.h"

#include "files/atomic.h"
#include "store/listing.h"
#include "store/naming.h"
#include "text/strings.h"

namespace quillpost {

std::vector<std::string> OwnFilesOf(const TStore& store, const TVariant& variant, std::int32_t n) {
  const std::string own = BulletinName(n, variant.Tail);
  std::vector<std::string> names;
  for (const std::string_view name : NamesOf(ListingOf(store, variant.Dir), n)) {
    if (EqualIgnoringAsciiCase(name, own)) names.emplace_back(name);
  }
  return names;
}

TPlan ReplacementPlan(const TStore& store, const TThemeArr& themes, std::int32_t n) {
  TPlan plan{TChangeKind::Replacement, n, 0, {}};
  for (const TTheme& theme : themes) {
    for (const TVariant& variant : theme.Variants) {
      for (const std::string& name : OwnFilesOf(store, variant, n)) {
        AddStep(DirPlanOf(plan, variant.Dir), TStepKind::Replace, TemporaryFileName(name), name);
      }
    }
  }
  return plan;
}

}  // namespace quillpost
