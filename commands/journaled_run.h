// SPDX-License-Identifier: MIT

// The one run of a change, for every command that changes the board and for
// the recovery of an interrupted one alike, as a database ends its one kind
// of transaction for commit and rollback:
//
//   Prepare: every new content staged (files/staged.h), on the clean-up list
//   the journal staged, then renamed to its name       <- the commit point
//   the journal's folder flushed, every step run (store/execute.h)
//   Report, then the journal removed
//
// Every failure before the journal's rename (a staged file, the journal's
// own write or its rename) rolls the clean-up list back: nothing staged is
// left and the board is as it was. From the rename on, the plan is finished
// forward: a failure leaves the journal, says that the change is not
// finished, and the next changing run finishes it.
#pragma once

#include <functional>
#include <string>

#include "store/execute.h"
#include "store/plan.h"

namespace quillpost {

// Where a failure stopped the run: before the journal had its name (every
// staged file already rolled back), or after it (the journal stays).
enum class TFailurePoint { BeforeJournal, AfterJournal };

// What a command adds to the run of its plan.
struct TChangeParts {
  // The board's quillpost.ini as resolved: its change lock and its journal.
  std::string IniPath;
  // Fresh: the run that made the plan, under a change lock it takes here.
  // Resume: the journal is on disk already, read under the change lock the
  // caller holds (the recovery); nothing is staged and the steps left run.
  TPlanStart Start = TPlanStart::Fresh;
  // Stages every file the plan puts into place, before the journal.
  std::function<void()> Prepare;
  // Follows each directory's last step.
  TAfterDir AfterDir;
  // Says that the change is made, once every step is; a failure after it
  // (the console, the journal's removal) leaves the change made.
  std::function<void()> Report;
  // In place of the line that a change is not finished: new takes its
  // bulletin back.
  std::function<void(TFailurePoint)> OnFailure;
  // Follows each step: the progress of a long plan.
  TAfterStep AfterStep;
};

// Runs the plan as above. A take-back's journal is removed durably, lest a
// power loss bring it back after a later creation of the same number; every
// other journal that comes back finds every step made.
void RunJournaledPlan(const TPlan& plan, const TChangeParts& parts);

}  // namespace quillpost
