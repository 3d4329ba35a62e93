// SPDX-License-Identifier: MIT

#include "store/index_screens.h"

#include "base/error.h"
#include "config/variants.h"
#include "files/atomic.h"
#include "platform/platform.h"
#include "store/naming.h"

namespace quillpost {

namespace {

void CheckNoBulletinName(const TTheme& theme, const TVariant& index) {
  const std::string name = IndexScreenName(platform::FileNameOf(index.BlankPath));
  if (BulletinNumberOf(name) == 0) return;
  Raise("Theme \"" + theme.Name + "\": the index screen " + name + " of " +
        std::string(platform::FileNameOf(index.BlankPath)) +
        " would be taken for a bulletin; give the index template another name.");
}

}  // namespace

void CheckIndexScreens(const TThemeArr& themes) {
  for (std::size_t t = 0; t < themes.size(); ++t) {
    for (const TVariant& index : themes[t].Indexes) {
      CheckNoBulletinName(themes[t], index);
      const std::string path = IndexScreenPath(index);
      for (std::size_t other = 0; other < t; ++other) {
        for (const TVariant& theirs : themes[other].Indexes) {
          if (!platform::SameFileName(IndexScreenPath(theirs), path)) continue;
          Raise("Themes \"" + themes[other].Name + "\" and \"" + themes[t].Name +
                "\" both write the index screen " + path +
                "; every theme needs index templates of its own.");
        }
      }
    }
  }
}

bool HasIndexScreens(const TThemeArr& themes) {
  for (const TTheme& theme : themes) {
    if (!theme.Indexes.empty()) return true;
  }
  return false;
}

void AddIndexScreenSteps(TPlan& plan, const TThemeArr& themes) {
  for (const TTheme& theme : themes) {
    for (const TVariant& index : theme.Indexes) {
      const std::string path = IndexScreenPath(index);
      const platform::TSysStatus status = platform::FileStatus(path);
      if (status.IsFailed()) platform::RaiseOpenFailure(path, status.Reason);
      const std::string name(platform::FileNameOf(path));
      AddStep(DirPlanOf(plan, index.Dir), status.IsOk() ? TStepKind::Replace : TStepKind::Place,
              TemporaryFileName(name), name);
    }
  }
}

bool IsIndexScreenStep(TStepKind kind, std::string_view from, std::string_view to) {
  if (kind != TStepKind::Place && kind != TStepKind::Replace) return false;
  if (to.empty() || to.find_first_of("/\\:") != std::string_view::npos) return false;
  if (to.starts_with(kTemporaryPrefix) || BulletinNumberOf(to) != 0) return false;
  if (from.size() != kTemporaryPrefix.size() + to.size() || !from.starts_with(kTemporaryPrefix) ||
      from.substr(kTemporaryPrefix.size()) != to) {
    return false;
  }
  for (std::string_view tail : VariantTails) {
    if (to.ends_with(tail)) return true;
  }
  return false;
}

}  // namespace quillpost
