// SPDX-License-Identifier: MIT

#include "commands/board_run.h"

#include "base/error.h"
#include "commands/recovery.h"
#include "config/loader.h"
#include "store/journal.h"
#include "store/kept_texts_plan.h"
#include "store/sync.h"

namespace quillpost {

void StartBoardRun(TBoardRun& run, TSyncCheck checkSync) {
  const std::string iniPath = IniFilePath();
  run.Themes = LoadThemes(iniPath);
  run.IniPath = BoardIniPath(iniPath);
  TakeRunLock(run.Run, run.IniPath);
  RecoverInterruptedChange(run.IniPath);
  CheckNoThemeInKeptTexts(run.Themes, run.IniPath);
  CheckThemesOwnDirectories(run.Themes);
  checkSync(run.Store, run.Themes);
}

void RunChangeUnderJournal(const TPlan& plan, const std::string& iniPath,
                           const TChangeParts& parts) {
  THeldLock change;
  TakeChangeLock(change, iniPath, platform::TLockMode::Exclusive);
  if (parts.Prepare) parts.Prepare();
  const std::string journal = JournalPath(iniPath);
  WriteJournal(journal, BoardOf(iniPath), plan);
  try {
    RunPlanSteps(plan, TPlanStart::Fresh, parts.AfterDir);
  } catch (const Error&) {
    ReportUnfinishedChange(plan.Kind, plan.Number);
    throw;
  }
  // The report is out before anything else can fail.
  if (parts.Report) parts.Report();
  platform::FlushOut();
  // Should the removal be lost, the next run finds every step made.
  RemoveJournal(journal, false);
}

}  // namespace quillpost
