// SPDX-License-Identifier: MIT

#include "store/moving.h"

#include <vector>

#include "base/error.h"
#include "files/atomic.h"
#include "files/staged.h"
#include "platform/platform.h"
#include "store/naming.h"
#include "store/replacement.h"
#include "text/strings.h"

namespace quillpost {

namespace {

struct TDirVariants {
  std::string Dir;
  std::vector<const TVariant*> Variants;
};

// The directories in the order the themes and variants first name them,
// each with its variants.
std::vector<TDirVariants> DirectoriesOf(const TThemeArr& themes) {
  std::vector<TDirVariants> dirs;
  for (const TTheme& theme : themes) {
    for (const TVariant& variant : theme.Variants) {
      TDirVariants* own = nullptr;
      for (TDirVariants& dir : dirs) {
        if (dir.Dir == variant.Dir) own = &dir;
      }
      if (own == nullptr) own = &dirs.emplace_back(TDirVariants{variant.Dir, {}});
      own->Variants.push_back(&variant);
    }
  }
  return dirs;
}

// Every own file of n of the directory's variants to its temporary name.
void ToTemporary(TDirPlan& own, const TStore& store, const TDirVariants& dir, std::int32_t n) {
  for (const TVariant* variant : dir.Variants) {
    for (const std::string& name : OwnFilesOf(store, *variant, n))
      AddStep(own, TStepKind::Rename, name, TemporaryName(name));
  }
}

// The files between one number towards n's place, then the temporary names
// to m. Number by number, variant by variant within a number, so each
// target name was freed by a step before it.
void Shift(TDirPlan& own, const TStore& store, const TDirVariants& dir, std::int32_t n,
           std::int32_t m) {
  const std::int32_t towards = n < m ? -1 : 1;
  for (std::int32_t k = n - towards; k != m - towards; k -= towards) {
    for (const TVariant* variant : dir.Variants) {
      for (const std::string& name : OwnFilesOf(store, *variant, k)) {
        const TPlanName from = PlanNameOf(own, name);
        AddStep(own, TStepKind::Rename, from, WithNumber(from, k + towards));
      }
    }
  }
  for (const TVariant* variant : dir.Variants) {
    for (const std::string& name : OwnFilesOf(store, *variant, n))
      AddStep(own, TStepKind::Rename, TemporaryName(name), Renumbered(name, n, m));
  }
}

bool MovesAny(const TStore& store, const TDirVariants& dir, std::int32_t n, std::int32_t m) {
  const std::int32_t low = n < m ? n : m;
  const std::int32_t high = n < m ? m : n;
  for (std::int32_t k = low; k <= high; ++k) {
    for (const TVariant* variant : dir.Variants) {
      if (!OwnFilesOf(store, *variant, k).empty()) return true;
    }
  }
  return false;
}

}  // namespace

std::string MoveMarker(std::int32_t n) { return TemporaryName(BulletinName(n, ".moving")); }

// The marker is renamed once the files of n are under their temporary
// names and removed last: before the rename it marks the first point, after
// it the points up to the last, whose names are those of the first again.
TPlan MovePlan(const TStore& store, const TThemeArr& themes, std::int32_t n, std::int32_t m) {
  TPlan plan{TChangeKind::Move, n, m, {}};
  for (const TDirVariants& dir : DirectoriesOf(themes)) {
    if (!MovesAny(store, dir, n, m)) continue;
    TDirPlan& own = DirPlanOf(plan, dir.Dir);
    ToTemporary(own, store, dir, n);
    AddStep(own, TStepKind::Rename, MoveMarker(n), MoveMarker(m));
    Shift(own, store, dir, n, m);
    AddStep(own, TStepKind::Remove, MoveMarker(m));
  }
  return plan;
}

void PrepareMove(const TPlan& plan) {
  std::vector<std::string> dirs;
  for (const TDirPlan& dir : plan.Dirs) {
    for (const TStep& step : dir.Steps) {
      if (step.Kind != TStepKind::Rename || !IsTemporaryName(dir, step.To)) continue;
      const std::string path = platform::JoinPath(dir.Dir, NameText(dir, step.To));
      const platform::TSysStatus removed = platform::RemoveFile(path);
      if (removed.IsFailed()) Raise("Cannot delete " + path + ": " + removed.Reason + ".");
    }
    dirs.push_back(dir.Dir);
    StageFile(platform::JoinPath(dir.Dir, BulletinName(plan.Number, ".moving")), {});
  }
  SyncDirectories(dirs);
}

}  // namespace quillpost
