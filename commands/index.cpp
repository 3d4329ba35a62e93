// SPDX-License-Identifier: MIT

// index: every theme's index screens written again from the bulletins as
// they are, without touching a bulletin: after the index keys are added to
// quillpost.ini, or after new index art. Like every change it is one plan
// under the journal, all or nothing; it asks nothing, since it only puts
// the menu in step with what is there.
#include "commands/board_run.h"
#include "commands/commands.h"
#include "commands/index_screens.h"
#include "commands/journaled_run.h"
#include "commands/recovery.h"
#include "platform/platform.h"
#include "store/change_lines.h"
#include "store/index_screens.h"
#include "store/plan.h"
#include "store/sync.h"

namespace quillpost {

void CommandIndex() {
  TBoardRun board;
  // A theme just added, which holds no bulletin yet, gets an empty index.
  StartBoardRun(board, "index", CheckThemesInSyncOrEmpty);
  const TThemeArr& themes = board.Themes;
  if (!HasIndexScreens(themes)) {
    platform::WriteOutLine("quillpost: no theme has an index template.");
    return;
  }
  const TBoardTitles titles = CurrentTitles(board.Store, themes);
  TPlan plan{TChangeKind::Index, 0, 0, {}};
  AddIndexScreenSteps(plan, themes);
  RunJournaledPlan(plan, {.IniPath = board.IniPath,
                          .Start = TPlanStart::Fresh,
                          .Prepare = [&] { StageIndexScreens(themes, titles); },
                          .AfterDir = {},
                          .Report = [&] { platform::WriteOutLine(DoneLine(plan)); },
                          .OnFailure = {},
                          .AfterStep = {}});
}

}  // namespace quillpost
