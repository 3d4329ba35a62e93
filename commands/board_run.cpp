// SPDX-License-Identifier: MIT

#include "commands/board_run.h"

#include "base/error.h"
#include "commands/recovery.h"
#include "config/loader.h"
#include "store/index_screens.h"
#include "store/kept_texts_plan.h"
#include "store/sync.h"

namespace quillpost {

void StartBoardRun(TBoardRun& run, TSyncCheck checkSync) {
  // From here an interruption stops the run where nothing is changed yet,
  // or lets the change it has begun finish.
  platform::WatchInterrupts(std::string("quillpost: ") + kInterruptedMessage);
  const std::string iniPath = IniFilePath();
  run.Themes = LoadThemes(iniPath);
  run.IniPath = BoardIniPath(iniPath);
  TakeRunLock(run.RunLock, run.IniPath);
  RecoverInterruptedChange(run.IniPath);
  CheckNoThemeInKeptTexts(run.Themes, run.IniPath);
  CheckThemesOwnDirectories(run.Themes);
  CheckIndexScreens(run.Themes);
  checkSync(run.Store, run.Themes);
}

}  // namespace quillpost
