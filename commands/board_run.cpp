// SPDX-License-Identifier: MIT

#include "commands/board_run.h"

#include "base/error.h"
#include "commands/leftovers.h"
#include "commands/recovery.h"
#include "config/loader.h"
#include "platform/platform.h"
#include "store/index_screens.h"
#include "store/kept_texts_plan.h"
#include "store/sync.h"
#include "store/texts.h"

namespace quillpost {

namespace {

// A theme just added to quillpost.ini holds no bulletins, and the sync
// check refuses it; rerender is the fix when every bulletin has its kept
// text to be rendered from.
std::vector<std::string> FillHints(const TBoardRun& run) {
  const std::vector<const TTheme*> empty = ThemesToFill(run.Store, run.Themes);
  if (empty.empty()) return {};
  const std::int32_t count = FullestCount(run.Store, run.Themes);
  for (std::int32_t n = 1; n <= count; ++n) {
    if (!platform::FileStatus(KeptTextPath(run.IniPath, n)).IsOk()) return {};
  }
  std::vector<std::string> hints;
  for (const TTheme* theme : empty) {
    hints.push_back("theme \"" + theme->Name +
                    "\" holds no bulletins yet; quillpost rerender fills it from the kept texts.");
  }
  return hints;
}

}  // namespace

void StartBoardRun(TBoardRun& run, std::string_view command, TSyncCheck checkSync) {
  // From here an interruption stops the run where nothing is changed yet,
  // or lets the change it has begun finish.
  platform::WatchInterrupts(std::string("quillpost: ") + kInterruptedMessage);
  const std::string iniPath = IniFilePath();
  run.Themes = LoadThemes(iniPath);
  run.IniPath = BoardIniPath(iniPath);
  TakeRunLock(run.RunLock, run.IniPath, command);
  // The staged files of a plan that a journal records are that plan's to
  // place; with no journal, a temporary file is a dead run's leftover.
  if (!RecoverInterruptedChange(run.IniPath, run.Themes)) {
    RemoveLeftovers(run.Store, run.Themes, run.IniPath);
  }
  CheckNoThemeInKeptTexts(run.Themes, run.IniPath);
  CheckThemesOwnDirectories(run.Themes);
  CheckIndexScreens(run.Themes);
  checkSync(run.Store, run.Themes, FillHints(run));
}

}  // namespace quillpost
