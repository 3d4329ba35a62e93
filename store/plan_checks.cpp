// SPDX-License-Identifier: MIT

#include "store/plan_checks.h"

#include <cstdint>
#include <unordered_set>

#include "base/error.h"
#include "files/atomic.h"
#include "platform/platform.h"

namespace quillpost {

namespace {

std::uint32_t KeyOf(TPlanName name) {
  return (static_cast<std::uint32_t>(name.Shape) << 16) | name.Number;
}

bool SomethingAt(const std::string& path) {
  return platform::EntryIdentity(path).has_value() || platform::DirectoryIdentity(path).has_value();
}

void CheckTakesNewFiles(const TDirPlan& dir, const std::string& refusal) {
  const std::string probe = TemporaryFileName(platform::JoinPath(dir.Dir, "probe"));
  const platform::TSysStatus probed = platform::ProbeNewFile(probe);
  if (probed.IsMissing()) Raise(refusal + ": the directory " + dir.Dir + " is not there.");
  if (probed.IsFailed()) {
    Raise(refusal + ": no file can be made in the directory " + dir.Dir + ": " + probed.Reason +
          ".");
  }
}

// A name a step renames or places a file at is free when an earlier step
// of the folder took the file there away; any other must be free now. The
// listings show every file, so only what they leave out can stand there.
void CheckTargetsFree(const TDirPlan& dir, const std::string& refusal) {
  std::unordered_set<std::uint32_t> freed;
  for (const TStep& step : dir.Steps) {
    const bool puts = step.Kind == TStepKind::Rename || step.Kind == TStepKind::Place;
    // What stands at a temporary name is cleared when the change stages
    // its files, or refused then.
    if (puts && freed.count(KeyOf(step.To)) == 0 && !IsTemporaryName(dir, step.To)) {
      const std::string to = platform::JoinPath(dir.Dir, NameText(dir, step.To));
      if (SomethingAt(to)) {
        // A file put into place from its temporary name is a new one.
        const std::string what =
            IsTemporaryName(dir, step.From)
                ? std::string()
                : " of " + platform::JoinPath(dir.Dir, NameText(dir, step.From));
        Raise(refusal + ": " + to + " is in the way" + what + "; move or remove it first.");
      }
    }
    freed.insert(KeyOf(step.From));
  }
}

}  // namespace

void CheckPlanTargetsFree(const TPlan& plan, const std::string& refusal) {
  for (const TDirPlan& dir : plan.Dirs) CheckTargetsFree(dir, refusal);
}

void CheckPlanCanComplete(const TPlan& plan, const std::string& refusal) {
  for (const TDirPlan& dir : plan.Dirs) {
    if (dir.Steps.empty()) continue;
    CheckTargetsFree(dir, refusal);
    CheckTakesNewFiles(dir, refusal);
  }
}

}  // namespace quillpost
