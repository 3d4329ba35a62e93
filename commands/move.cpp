// SPDX-License-Identifier: MIT

// move N M: bulletin N takes the number M in every theme, and the bulletins
// between shift by one towards N's old place, so a notice can go first
// without deleting and re-creating every bulletin above it.
//
// Nothing is lost (move M N undoes it), so nothing is asked. Only the
// variants' own files get new numbers, through renames that never replace
// a file; other files of a number (bullet5.bak) keep their names and bytes.
// The kept texts (store/texts.h) move with their bulletins, in the same
// plan; a bulletin without one leaves none at its new number.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/error.h"
#include "commands/answers.h"
#include "commands/board_run.h"
#include "commands/commands.h"
#include "commands/index_screens.h"
#include "commands/journaled_run.h"
#include "commands/locks.h"
#include "commands/progress.h"
#include "commands/recovery.h"
#include "platform/platform.h"
#include "store/change_lines.h"
#include "store/execute.h"
#include "store/index_screens.h"
#include "store/journal.h"
#include "store/kept_texts_plan.h"
#include "store/moving.h"
#include "store/plan.h"
#include "store/presence.h"
#include "store/store.h"
#include "text/strings.h"

namespace quillpost {

namespace {

using platform::WriteOutLine;

// The markers go to disk before the journal (store/moving.h); nothing else
// is written before it, so a run cut short before it leaves the board as it
// was, and one cut short after it leaves a plan the next run finishes.
void MoveUnderJournal(const TPlan& plan, const TThemeArr& themes, const std::string& iniPath,
                      const TBoardTitles& titles) {
  const auto report = [&] {
    for (const TTheme& theme : themes)
      WriteOutLine("quillpost:   theme " + theme.Name + " reordered.");
    WriteOutLine(DoneLine(plan));
  };
  TProgress progress = StartProgress("renumbering", StepCount(plan));
  RunJournaledPlan(plan, {.IniPath = iniPath,
                          .Start = TPlanStart::Fresh,
                          .Prepare =
                              [&] {
                                PrepareMove(plan);
                                StageIndexScreens(themes, titles);
                              },
                          .AfterDir = {},
                          .Report = report,
                          .OnFailure = {},
                          .AfterStep = [&progress] { AdvanceProgress(progress); }});
}

}  // namespace

void CommandMove(const std::string& fromText, const std::string& toText) {
  const std::int32_t n = ParseBulletinNumber(fromText);
  const std::int32_t m = ParseBulletinNumber(toText);
  TBoardRun board;
  StartBoardRun(board, "move");
  const TThemeArr& themes = board.Themes;
  TStore& store = board.Store;
  const std::string& boardIni = board.IniPath;
  const std::int32_t count = CountBulletins(store, themes.front());
  CheckBulletinNumber(n, count);
  CheckBulletinNumber(m, count);
  if (n == m) {
    WriteOutLine("quillpost: bulletin " + DecimalText(n) + " already has the number " +
                 DecimalText(n) + ".");
    return;
  }
  TPlan plan = MovePlan(store, themes, boardIni, n, m);
  AddIndexScreenSteps(plan, themes);
  // The index screens list the bulletins in their new order.
  TBoardTitles titles = CurrentTitles(store, themes);
  for (std::vector<std::string>& theme : titles) {
    if (theme.empty()) continue;
    std::string moved = std::move(theme[static_cast<std::size_t>(n - 1)]);
    theme.erase(theme.begin() + (n - 1));
    theme.insert(theme.begin() + (m - 1), std::move(moved));
  }
  MoveUnderJournal(plan, themes, boardIni, titles);
}

}  // namespace quillpost
