// SPDX-License-Identifier: MIT

#include "commands/board_run.h"

#include "base/error.h"
#include "commands/recovery.h"
#include "config/loader.h"
#include "store/journal.h"
#include "store/sync.h"

namespace quillpost {

void StartBoardRun(TBoardRun& run) {
  const std::string iniPath = IniFilePath();
  run.Themes = LoadThemes(iniPath);
  run.IniPath = BoardIniPath(iniPath);
  TakeRunLock(run.Run, run.IniPath);
  RecoverInterruptedChange(run.IniPath);
  CheckThemesOwnDirectories(run.Themes);
  CheckThemesInSync(run.Store, run.Themes);
}

void RunChangeUnderJournal(const TPlan& plan, const std::string& iniPath,
                           const std::function<void()>& prepare, const TAfterDir& afterDir) {
  THeldLock change;
  TakeChangeLock(change, iniPath, platform::TLockMode::Exclusive);
  if (prepare) prepare();
  const std::string journal = JournalPath(iniPath);
  WriteJournal(journal, BoardOf(iniPath), plan);
  try {
    RunPlanSteps(plan, TPlanStart::Fresh, afterDir);
  } catch (const Error&) {
    ReportUnfinishedChange(plan.Kind, plan.Number);
    throw;
  }
  // Should the removal be lost, the next run finds every step made.
  RemoveJournal(journal, false);
}

}  // namespace quillpost
