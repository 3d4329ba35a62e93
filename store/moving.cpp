// SPDX-License-Identifier: MIT

#include "store/moving.h"

#include <vector>

#include "base/error.h"
#include "files/atomic.h"
#include "files/staged.h"
#include "platform/platform.h"
#include "store/board_dirs.h"
#include "store/naming.h"
#include "text/strings.h"

namespace quillpost {

namespace {

// Every own file of n to its temporary name.
void ToTemporary(TDirPlan& own, const TBoardDir& dir, const TDirListing& listing, std::int32_t n) {
  for (const std::string& tail : dir.Tails) {
    for (const std::string& name : OwnFilesIn(listing, n, tail))
      AddStep(own, TStepKind::Rename, name, TemporaryName(name));
  }
}

// The files between one number towards n's place, then the temporary names
// to m. Number by number, tail by tail within a number, so each target name
// was freed by a step before it.
void Shift(TDirPlan& own, const TBoardDir& dir, const TDirListing& listing, std::int32_t n,
           std::int32_t m) {
  const std::int32_t towards = n < m ? -1 : 1;
  for (std::int32_t k = n - towards; k != m - towards; k -= towards) {
    for (const std::string& tail : dir.Tails) {
      for (const std::string& name : OwnFilesIn(listing, k, tail)) {
        const TPlanName from = PlanNameOf(own, name);
        AddStep(own, TStepKind::Rename, from, WithNumber(from, k + towards));
      }
    }
  }
  for (const std::string& tail : dir.Tails) {
    for (const std::string& name : OwnFilesIn(listing, n, tail))
      AddStep(own, TStepKind::Rename, TemporaryName(name), Renumbered(name, n, m));
  }
}

bool MovesAny(const TBoardDir& dir, const TDirListing& listing, std::int32_t n, std::int32_t m) {
  const std::int32_t low = n < m ? n : m;
  const std::int32_t high = n < m ? m : n;
  for (std::int32_t k = low; k <= high; ++k) {
    for (const std::string& tail : dir.Tails) {
      if (!OwnFilesIn(listing, k, tail).empty()) return true;
    }
  }
  return false;
}

}  // namespace

std::string MoveMarker(std::int32_t n) { return TemporaryName(BulletinName(n, ".moving")); }

// The marker is renamed once the files of n are under their temporary
// names and removed last: before the rename it marks the first point, after
// it the points up to the last, whose names are those of the first again.
TPlan MovePlan(const TStore& store, const TThemeArr& themes, const std::string& iniPath,
               std::int32_t n, std::int32_t m) {
  const auto steps = [n, m](TDirPlan& own, const TBoardDir& dir, const TDirListing& listing) {
    if (!MovesAny(dir, listing, n, m)) return;
    ToTemporary(own, dir, listing, n);
    AddStep(own, TStepKind::Rename, MoveMarker(n), MoveMarker(m));
    Shift(own, dir, listing, n, m);
    AddStep(own, TStepKind::Remove, MoveMarker(m));
  };
  return BuildPlan(TPlan{TChangeKind::Move, n, m, {}}, store, BoardDirsOf(themes, iniPath), steps);
}

void PrepareMove(const TPlan& plan) {
  std::vector<std::string> dirs;
  const std::string marker = MoveMarker(plan.Number);
  for (const TDirPlan& dir : plan.Dirs) {
    bool marked = false;
    for (const TStep& step : dir.Steps) {
      marked = marked || NameText(dir, step.From) == marker;
      if (step.Kind != TStepKind::Rename || !IsTemporaryName(dir, step.To)) continue;
      const std::string path = platform::JoinPath(dir.Dir, NameText(dir, step.To));
      const platform::TSysStatus removed = platform::RemoveFile(path);
      if (removed.IsFailed()) Raise("Cannot delete " + path + ": " + removed.Reason + ".");
    }
    // A folder with only index screens to put in place moves nothing.
    if (!marked) continue;
    dirs.push_back(dir.Dir);
    StageFile(platform::JoinPath(dir.Dir, BulletinName(plan.Number, ".moving")), {},
              platform::TDataFlush::InSet);
  }
  SyncDirectories(dirs);
}

}  // namespace quillpost
