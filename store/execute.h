// SPDX-License-Identifier: MIT

// The one executor of plans (store/plan.h): what a command runs after the
// journal of its plan is on disk, and what the next run runs when it finds
// that journal. It never decides what to change, only how far each
// directory got and what is left.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "store/plan.h"

namespace quillpost {

// Fresh: no step has been made yet (the run that made the plan). Resume:
// each directory is listed and its steps are run from where it stands.
enum class TPlanStart { Fresh, Resume };

// Called after the steps of each directory, with its index in the plan.
using TAfterDir = std::function<void(std::size_t)>;

// Called after each step made.
using TAfterStep = std::function<void()>;

// Makes every step that is left, then flushes each changed directory once.
// Raises at the first step that fails, naming the path and the system's
// reason, and when a directory (on Resume) matches no point of the plan.
void RunPlanSteps(const TPlan& plan, TPlanStart start, const TAfterDir& afterDir = {},
                  const TAfterStep& afterStep = {});

// Removes the staged file of every step that places or replaces a file
// (new's take-back, once every such step is walked back); not there is as
// good, and one that stays is passed over.
void RemoveStagedFilesOf(const TPlan& plan);

// How far a directory, as listed, has got along its steps: the number of
// steps made, and whether the next one stands halfway (a rename of the
// link-then-unlink kind that left the file under both names). The names
// alone cannot tell that from every other point (a deletion's last rename
// halfway holds the names it began with), so a rename is taken as halfway
// only where `sameFile` finds both its names one file. No value when the
// names match no point of the plan, or more than one that a step other
// than a removal lies between.
struct TDirProgress {
  std::size_t Done = 0;
  bool Halfway = false;
};
using TSameFile = std::function<bool(const std::string& from, const std::string& to)>;
std::optional<TDirProgress> ProgressOf(const TDirPlan& dir,
                                       const std::vector<platform::TDirEntry>& entries,
                                       const TSameFile& sameFile);

}  // namespace quillpost
