// SPDX-License-Identifier: MIT

#include "commands/recovery.h"

#include <optional>

#include "base/error.h"
#include "commands/journaled_run.h"
#include "commands/locks.h"
#include "platform/platform.h"
#include "store/board_folders.h"
#include "store/change_lines.h"
#include "store/execute.h"
#include "store/journal.h"
#include "store/old_deletion.h"
#include "store/plan_checks.h"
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

std::string NotOwnFolderMessage(const std::string& path, const std::string& folder) {
  return "The journal " + path + " names the folder " + folder +
         ", which is none of this board's; it is left alone and nothing was changed. Remove it "
         "if quillpost.ini was changed while a change was unfinished, after putting the themes "
         "in step by hand.";
}

// A deletion of 0.3.0 is finished with the kept texts renumbered too. Their
// steps are tried first, then the whole plan goes into a journal of today's
// form over the old one before any step of it: a run cut short after that
// goes on with the same plan, one cut short before it makes the same texts'
// steps again from the same untouched folder.
TPlan WithKeptTexts(const TPlan& plan, const TThemeArr& themes, const std::string& iniPath,
                    const std::string& path) {
  const TPlan texts = KeptTextsOfOldDeletion(plan, themes, iniPath);
  if (texts.Dirs.empty()) return plan;
  CheckPlanCanComplete(texts, "Cannot finish the interrupted deletion of bulletin " +
                                  DecimalText(plan.Number) + " with its kept texts");
  TPlan whole = plan;
  whole.Dirs.push_back(texts.Dirs.front());
  WriteJournal(path, BoardOf(iniPath), whole);
  return whole;
}

}  // namespace

bool RecoverInterruptedChange(const std::string& iniPath, const TThemeArr& themes) {
  const std::string path = JournalPath(iniPath);
  if (!JournalWaits(path)) return false;
  THeldLock change;
  TakeChangeLock(change, iniPath, platform::TLockMode::Exclusive);
  const std::optional<TJournal> journal = ReadJournal(path, iniPath);
  if (!journal) Raise(DamagedMessage(path));
  const TBoard here = BoardOf(iniPath);
  if (!IsSameBoard(journal->Board, here)) Raise(ForeignMessage(path, journal->Board, here));
  const std::string foreign = ForeignFolder(journal->Plan, themes, iniPath);
  if (!foreign.empty()) Raise(NotOwnFolderMessage(path, foreign));
  const TPlan plan =
      IsOldJournal(*journal) ? WithKeptTexts(journal->Plan, themes, iniPath, path) : journal->Plan;
  WriteOutLine(StartLine(plan));
  RunJournaledPlan(plan, {.IniPath = iniPath,
                          .Start = TPlanStart::Resume,
                          .Prepare = {},
                          .AfterDir = {},
                          .Report = [&plan] { WriteOutLine(FinishedLine(plan)); },
                          .OnFailure = {},
                          .AfterStep = {}});
  return true;
}

std::string InterruptedChangeNote(const std::string& iniPath, const TThemeArr& themes) {
  const std::string path = JournalPath(iniPath);
  if (!JournalWaits(path)) return "";
  const std::optional<TJournal> journal = ReadJournal(path, iniPath);
  if (!journal) {
    return "quillpost: the journal " + path +
           " is damaged; every changing command stops until the themes are put in step by hand "
           "and it is removed.";
  }
  if (!IsSameBoard(journal->Board, BoardOf(iniPath))) {
    return "quillpost: the journal " + path + " was written for the board of " +
           journal->Board.IniPath + "; every changing command stops until it is removed.";
  }
  const std::string foreign = ForeignFolder(journal->Plan, themes, iniPath);
  if (!foreign.empty()) {
    return "quillpost: the journal " + path + " names the folder " + foreign +
           ", which is none of this board's; every changing command stops until it is "
           "removed.";
  }
  return WaitingLine(journal->Plan);
}

}  // namespace quillpost
