// SPDX-License-Identifier: MIT

#include "store/kept_texts_plan.h"

#include <optional>
#include <vector>

#include "base/error.h"
#include "files/atomic.h"
#include "files/staged.h"
#include "platform/platform.h"
#include "store/listing.h"
#include "store/moving.h"
#include "store/naming.h"
#include "store/texts.h"

namespace quillpost {

void PrepareKeptText(const TPlan& plan, const std::string& iniPath, const TByteArray& text) {
  const std::string dir = KeptTextsDir(iniPath);
  EnsureDirectory(dir);
  for (const TDirPlan& own : plan.Dirs) {
    if (own.Dir != dir) continue;
    for (const TStep& step : own.Steps) {
      if (step.Kind == TStepKind::Place || step.Kind == TStepKind::Replace)
        StageFile(platform::JoinPath(dir, NameText(own, step.To)), text,
                  platform::TDataFlush::InSet);
    }
  }
}

bool UnplaceKeptText(const TPlan& plan, const std::string& iniPath) {
  const std::string dir = KeptTextsDir(iniPath);
  for (const TDirPlan& own : plan.Dirs) {
    if (own.Dir != dir || own.Steps.empty()) continue;
    const TStep& step = own.Steps.front();
    if (step.Kind != TStepKind::Place) return true;
    const std::string temporary = platform::JoinPath(dir, NameText(own, step.From));
    // Prepared before the journal: gone, it was put into place.
    if (platform::FileStatus(temporary).IsOk()) return true;
    if (platform::RenameNoReplace(platform::JoinPath(dir, NameText(own, step.To)), temporary)
            .IsFailed())
      return false;
    SyncDirectories({dir});
    return true;
  }
  return true;
}

void CheckNoThemeInKeptTexts(const TThemeArr& themes, const std::string& iniPath) {
  const std::string dir = KeptTextsDir(iniPath);
  // A folder that is not there is no theme's: each theme's folders hold its
  // templates.
  const std::optional<platform::TFileIdentity> texts = platform::DirectoryIdentity(dir);
  if (!texts) return;
  for (const TTheme& theme : themes) {
    const std::string* last = nullptr;
    for (const TVariant& variant : theme.Variants) {
      // A theme's variants mostly share one folder: each is looked at once.
      if (last != nullptr && *last == variant.Dir) continue;
      last = &variant.Dir;
      if (variant.Dir != dir && platform::DirectoryIdentity(variant.Dir) != texts) continue;
      Raise("Theme \"" + theme.Name + "\" and the kept texts share the directory " + variant.Dir +
            "; every theme needs directories of its own.");
    }
  }
}

}  // namespace quillpost
