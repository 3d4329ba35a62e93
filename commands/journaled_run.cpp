// SPDX-License-Identifier: MIT

#include "commands/journaled_run.h"

#include "base/error.h"
#include "commands/locks.h"
#include "files/durable.h"
#include "files/staged.h"
#include "platform/platform.h"
#include "store/change_lines.h"
#include "store/journal.h"
#include "store/plan_checks.h"

namespace quillpost {

namespace {

// Up to the commit point: the plan's files and the journal staged, the
// journal renamed. Everything staged goes again when any of it fails; once
// the journal has its name, its plan owns the staged files.
void StageUpToTheJournal(const TPlan& plan, const TChangeParts& parts, const std::string& journal) {
  try {
    CheckPlanTargetsFree(plan, "Cannot make the " + ChangeWord(plan.Kind) + " of " +
                                   ChangeSubject(plan.Kind, plan.Number));
    if (parts.Prepare) parts.Prepare();
    // Every new content on the disk before the journal that names it, at
    // the cost of one barrier for them all.
    FlushStagedFiles();
    // The last point at which Ctrl-C stops the run: from the journal on,
    // the change is made to its end.
    platform::StopIfInterrupted();
    CommitStagedFile(StageJournal(journal, BoardOf(parts.IniPath), plan), TCommit::Replace);
  } catch (const Error& error) {
    RollBackStagedFiles();
    // An interruption says itself that nothing was changed.
    if (parts.OnFailure && error.Kind != TErrorKind::Interrupted) {
      parts.OnFailure(TFailurePoint::BeforeJournal);
    }
    throw;
  }
  ForgetStagedFiles();
}

// From the commit point on: a failure leaves the journal for the next run.
void RunTheSteps(const TPlan& plan, const TChangeParts& parts, const std::string& journal) {
  bool stepping = false;
  try {
    if (parts.Start == TPlanStart::Fresh) SyncFolderOf(journal);
    stepping = true;
    RunPlanSteps(plan, parts.Start, parts.AfterDir, parts.AfterStep);
  } catch (const Error&) {
    if (parts.OnFailure) {
      parts.OnFailure(TFailurePoint::AfterJournal);
    } else if (stepping) {
      platform::WriteOutLine(UnfinishedLine(plan));
    }
    throw;
  }
}

}  // namespace

void RunJournaledPlan(const TPlan& plan, const TChangeParts& parts) {
  const std::string journal = JournalPath(parts.IniPath);
  THeldLock change;
  if (parts.Start == TPlanStart::Fresh) {
    TakeChangeLock(change, parts.IniPath, platform::TLockMode::Exclusive);
    StageUpToTheJournal(plan, parts, journal);
  }
  RunTheSteps(plan, parts, journal);
  // Every step is made and on disk: the change is done whatever follows,
  // and the report is out before anything else can fail.
  if (parts.Report) parts.Report();
  platform::FlushOut();
  if (plan.Kind == TChangeKind::TakeBack) {
    RemoveJournalDurably(journal);
  } else {
    RemoveJournal(journal);
  }
}

}  // namespace quillpost
