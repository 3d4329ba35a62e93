// SPDX-License-Identifier: MIT

#include "store/old_deletion.h"

#include <algorithm>
#include <cstdint>

#include "store/deletion.h"
#include "store/store.h"
#include "store/texts.h"

namespace quillpost {

// Derives the kept texts' share of a deletion whose journal has an empty board path, by planning
// that deletion anew and keeping just the steps in the texts' folder.
bool IsOldJournal(const TJournal& journal) { return journal.Board.IniPath.empty(); }

TPlan KeptTextsOfOldDeletion(const TPlan& plan, const TThemeArr& themes,
                             const std::string& iniPath) {
  TPlan texts{plan.Kind, plan.Number, plan.Target, {}};
  if (plan.Kind != TChangeKind::Deletion) return texts;
  // The bulletins it renumbers end at the count it was made with.
  std::int32_t count = plan.Number;
  // Deleting 3 with renames from 4, 5 and 6 gives a count of 6; with no renames it stays 3, as
  // nothing above moves.
  for (const TDirPlan& dir : plan.Dirs) {
    for (const TStep& step : dir.Steps) {
      if (step.Kind == TStepKind::Rename) count = std::max<std::int32_t>(count, step.From.Number);
    }
  }
  const TStore store;
  const std::string folder = KeptTextsDir(iniPath);
  for (TDirPlan& dir : DeletionPlan(store, themes, iniPath, plan.Number, count).Dirs) {
    if (dir.Dir == folder && !dir.Steps.empty()) texts.Dirs.push_back(std::move(dir));
  }
  return texts;
}

}  // namespace quillpost
