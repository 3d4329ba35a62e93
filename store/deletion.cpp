// SPDX-License-Identifier: MIT

#include "store/deletion.h"

#include <vector>

#include "platform/platform.h"
#include "store/listing.h"
#include "store/naming.h"
#include "text/strings.h"

namespace quillpost {

namespace {

void RemoveAllOf(TPlan& plan, const TStore& store, const std::string& dir, std::int32_t n) {
  TDirPlan& own = DirPlanOf(plan, dir);
  if (!own.Steps.empty()) return;  // a directory of an earlier variant
  for (const std::string_view name : NamesOf(ListingOf(store, dir), n))
    AddStep(own, TStepKind::Remove, name);
}

void RenameDown(TPlan& plan, const TStore& store, const TVariant& variant, std::int32_t k) {
  TDirPlan& own = DirPlanOf(plan, variant.Dir);
  for (const std::string_view name : NamesOf(ListingOf(store, variant.Dir), k + 1)) {
    if (!IsOwnFileOf(name, k + 1, variant.Tail)) continue;
    const TPlanName from = PlanNameOf(own, name);
    AddStep(own, TStepKind::Rename, from, WithNumber(from, k));
  }
}

bool IsAnyVariantFile(const TTheme& theme, const std::string& dir, std::string_view name,
                      std::int32_t k) {
  for (const TVariant& variant : theme.Variants) {
    if (variant.Dir == dir && IsOwnFileOf(name, k, variant.Tail)) return true;
  }
  return false;
}

}  // namespace

TPlan DeletionPlan(const TStore& store, const TThemeArr& themes, std::int32_t n,
                   std::int32_t count) {
  TPlan plan{TChangeKind::Deletion, n, 0, {}};
  for (const TTheme& theme : themes) {
    for (const TVariant& variant : theme.Variants) RemoveAllOf(plan, store, variant.Dir, n);
    for (std::int32_t k = n; k < count; ++k) {
      for (const TVariant& variant : theme.Variants) RenameDown(plan, store, variant, k);
    }
  }
  return plan;
}

std::string StrayAtTop(const TStore& store, const TThemeArr& themes, std::int32_t count) {
  for (const TTheme& theme : themes) {
    for (const TVariant& variant : theme.Variants) {
      for (const std::string_view name : NamesOf(ListingOf(store, variant.Dir), count)) {
        if (!IsAnyVariantFile(theme, variant.Dir, name, count))
          return platform::JoinPath(variant.Dir, name);
      }
    }
  }
  return "";
}

}  // namespace quillpost
