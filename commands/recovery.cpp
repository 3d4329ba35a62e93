// SPDX-License-Identifier: MIT

#include "commands/recovery.h"

#include <optional>

#include "base/error.h"
#include "commands/journaled_run.h"
#include "commands/locks.h"
#include "platform/platform.h"
#include "store/execute.h"
#include "store/journal.h"
#include "text/strings.h"

namespace quillpost {

namespace {

using platform::WriteOutLine;

// Whether a journal waits. One that cannot be looked at is no absent one:
// taking it for none would leave the change it describes half made, so the
// run stops with the system's reason instead.
bool JournalWaits(const std::string& path) {
  const platform::TSysStatus status = platform::FileStatus(path);
  if (status.IsFailed()) platform::RaiseOpenFailure(path, status.Reason);
  return status.IsOk();
}

// A journal gets its name only once it is whole and on disk, so one that is
// not whole was damaged afterwards, perhaps while its change was half made:
// it is the only record of that change, and stays.
std::string DamagedMessage(const std::string& path) {
  return "The journal " + path +
         " is damaged; a change of the bulletins may be half made. Put the themes in step by "
         "hand, then remove the journal.";
}

std::string ForeignMessage(const std::string& path, const TBoard& recorded, const TBoard& here) {
  return "The journal " + path + " was written for the board of " + recorded.IniPath +
         ", not for " + here.IniPath +
         "; it is left alone. Remove it if this board is a copy made while a change was "
         "unfinished.";
}

std::string StartLine(const TPlan& plan) {
  const std::string n = DecimalText(plan.Number);
  if (plan.Kind == TChangeKind::TakeBack)
    return "quillpost: taking back the interrupted creation of bulletin " + n + ".";
  if (plan.Kind == TChangeKind::Move) {
    return "quillpost: finishing the interrupted move of bulletin " + n + " to " +
           DecimalText(plan.Target) + ".";
  }
  return "quillpost: finishing the interrupted " + ChangeWord(plan.Kind) + " of " +
         ChangeSubject(plan.Kind, plan.Number) + ".";
}

std::string DoneLine(const TPlan& plan) {
  const std::string n = DecimalText(plan.Number);
  switch (plan.Kind) {
    case TChangeKind::Creation: return "quillpost: bulletin " + n + " created in every theme.";
    case TChangeKind::Deletion:
      return "quillpost: bulletin " + n +
             " deleted in every theme; the bulletins above it renumbered.";
    case TChangeKind::TakeBack:
      return "quillpost: bulletin " + n + " was not created; its files were removed.";
    case TChangeKind::Replacement: return "quillpost: bulletin " + n + " replaced in every theme.";
    case TChangeKind::Move: {
      // The bulletins that shifted, in their new numbers.
      const std::int32_t m = plan.Target;
      const std::int32_t first = plan.Number < m ? plan.Number : m + 1;
      const std::int32_t last = plan.Number < m ? m - 1 : plan.Number;
      return "quillpost: bulletin " + n + " is now bulletin " + DecimalText(m) + "; bulletins " +
             DecimalText(first) + ".." + DecimalText(last) + " renumbered.";
    }
    case TChangeKind::Rendering:
      return "quillpost: " + n + " bulletins rendered again in every theme.";
    case TChangeKind::Index: return "quillpost: index screens written in every theme.";
  }
  return "quillpost: the " + ChangeWord(plan.Kind) + " of bulletin " + n + " is finished.";
}

}  // namespace

void RecoverInterruptedChange(const std::string& iniPath) {
  const std::string path = JournalPath(iniPath);
  if (!JournalWaits(path)) return;
  THeldLock change;
  TakeChangeLock(change, iniPath, platform::TLockMode::Exclusive);
  const std::optional<TJournal> journal = ReadJournal(path, iniPath);
  if (!journal) Raise(DamagedMessage(path));
  const TBoard here = BoardOf(iniPath);
  if (!IsSameBoard(journal->Board, here)) Raise(ForeignMessage(path, journal->Board, here));
  const TPlan& plan = journal->Plan;
  WriteOutLine(StartLine(plan));
  RunJournaledPlan(plan, {.IniPath = iniPath,
                          .Start = TPlanStart::Resume,
                          .Prepare = {},
                          .AfterDir = {},
                          .Report = [&plan] { WriteOutLine(DoneLine(plan)); },
                          .OnFailure = {}});
}

std::string InterruptedChangeNote(const std::string& iniPath) {
  const std::string path = JournalPath(iniPath);
  if (!JournalWaits(path)) return "";
  const std::optional<TJournal> journal = ReadJournal(path, iniPath);
  if (!journal) {
    return "quillpost: the journal " + path +
           " is damaged; new and delete stop until the themes are put in step by hand and it "
           "is removed.";
  }
  if (!IsSameBoard(journal->Board, BoardOf(iniPath))) {
    return "quillpost: the journal " + path + " was written for the board of " +
           journal->Board.IniPath + "; new and delete stop until it is removed.";
  }
  return "quillpost: an interrupted " + ChangeWord(journal->Plan.Kind) + " of " +
         ChangeSubject(journal->Plan.Kind, journal->Plan.Number) +
         " is not finished; the next new or delete finishes it.";
}

std::string ClosingLine(const TPlan& plan) { return DoneLine(plan); }

void ReportUnfinishedChange(TChangeKind kind, std::int32_t n) {
  WriteOutLine("quillpost: the " + ChangeWord(kind) + " of " + ChangeSubject(kind, n) +
               " is not finished; the next new or delete finishes it.");
}

}  // namespace quillpost
