// SPDX-License-Identifier: MIT

#include "commands/board_run.h"

#include "commands/recovery.h"
#include "config/loader.h"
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

}  // namespace quillpost
