// SPDX-License-Identifier: MIT

// The delete command: the operator picks one bulletin, confirms, and it goes
// from every theme while the bulletins above it move down by one, so every
// theme again holds the unbroken run 1..N-1.
//
// Nothing is changed before the confirmation. After it the deletion's plan
// goes to disk in the journal first, then the executor runs it theme by
// theme: a step that fails stops at once and leaves the journal, and the
// next changing command finishes the deletion from it.
// The bulletin's kept text (store/texts.h) goes in the same plan, and the
// texts above it are renumbered with their bulletins.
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
#include "files/atomic.h"
#include "platform/platform.h"
#include "store/change_lines.h"
#include "store/deletion.h"
#include "store/execute.h"
#include "store/index_screens.h"
#include "store/journal.h"
#include "store/kept_texts_plan.h"
#include "store/naming.h"
#include "store/plan_checks.h"
#include "store/presence.h"
#include "store/store.h"
#include "store/sync.h"
#include "store/titles.h"
#include "text/lines.h"
#include "text/strings.h"

namespace quillpost {

namespace {

using platform::TCharset;
using platform::WriteOutLine;

// Titles come out of display files, so they are CP437 bytes; the rest of the
// line is the program's own text and the configuration's theme name. The
// titles of a theme with an index are kept for its index screens, each
// read once.
TBoardTitles ShowBulletins(const TStore& store, const TThemeArr& themes, std::int32_t count) {
  WriteOutLine("quillpost: existing bulletins:");
  TBoardTitles kept(themes.size());
  for (std::size_t t = 0; t < themes.size(); ++t) {
    const TTheme& theme = themes[t];
    for (std::int32_t k = 1; k <= count; ++k) {
      const std::string title = ReadBulletinTitle(store, theme, k);
      const std::string head = "  " + theme.Name + " " + DecimalText(k) + ": ";
      WriteOutLine({{head, TCharset::Native}, {title, TCharset::Cp437}});
      if (!theme.Indexes.empty()) kept[t].push_back(title);
    }
  }
  return kept;
}

std::int32_t AskBulletinNumber(std::int32_t count) {
  WriteOutLine("quillpost: number of the bulletin to delete:");
  return BulletinNumber(TrimSpaces(ReadAnswer()), count);
}

bool AskConfirmation(std::int32_t n) {
  return Confirmed({{"quillpost: delete bulletin " + DecimalText(n) +
                     " and renumber the following bulletins in every theme? (J/N)"}});
}

// The index of each theme's last directory in the plan: its line is written
// once that directory is done. The themes own their directories (checked
// before), so a theme's directories follow each other in the plan.
std::vector<std::size_t> ThemeEnds(const TPlan& plan, const TThemeArr& themes) {
  std::vector<std::size_t> ends;
  for (const TTheme& theme : themes) {
    std::size_t last = 0;
    for (std::size_t d = 0; d < plan.Dirs.size(); ++d) {
      for (const TVariant& variant : theme.Variants) {
        if (plan.Dirs[d].Dir == variant.Dir) last = d;
      }
    }
    ends.push_back(last);
  }
  return ends;
}

void DeleteUnderJournal(const TPlan& plan, const TThemeArr& themes, const std::string& iniPath,
                        const TBoardTitles& titles) {
  const std::vector<std::size_t> ends = ThemeEnds(plan, themes);
  const auto afterDir = [&](std::size_t d) {
    for (std::size_t t = 0; t < themes.size(); ++t) {
      if (ends[t] == d)
        WriteOutLine("quillpost:   theme " + themes[t].Name + " shortened; bulletins renumbered.");
    }
  };
  const auto report = [&plan] { WriteOutLine(DoneLine(plan)); };
  TProgress progress = StartProgress("renumbering", StepCount(plan));
  RunJournaledPlan(plan, {.IniPath = iniPath,
                          .Start = TPlanStart::Fresh,
                          .Prepare = [&] { StageIndexScreens(themes, titles); },
                          .AfterDir = afterDir,
                          .Report = report,
                          .OnFailure = {},
                          .AfterStep = [&progress] { AdvanceProgress(progress); }});
}

// The question of delete N, which skips the listing: the bulletin named
// with its title (CP437 bytes of its display file), as replace names it.
bool AskNamedConfirmation(std::int32_t n, const std::string& title) {
  return Confirmed({{"quillpost: delete bulletin " + DecimalText(n) + " \""},
                    {ShownTitle(title), TCharset::Cp437},
                    {"\" and renumber the following bulletins in every theme? (J/N)"}});
}

// The deletion's plan, every folder it changes tried first: one that
// could not be completed is refused before the question, not half way.
TPlan PlannedDeletion(const TBoardRun& board, std::int32_t n, std::int32_t count) {
  TPlan plan = DeletionPlan(board.Store, board.Themes, board.IniPath, n, count);
  AddIndexScreenSteps(plan, board.Themes);
  CheckPlanCanComplete(plan, "Cannot delete bulletin " + DecimalText(n));
  return plan;
}

// `titles`: those of the bulletins now, in the themes with an index; the
// index screens list them without n's.
void DeleteBulletin(TBoardRun& board, const TPlan& plan, std::int32_t n, TBoardTitles titles) {
  for (std::vector<std::string>& theme : titles) {
    if (!theme.empty()) theme.erase(theme.begin() + (n - 1));
  }
  DeleteUnderJournal(plan, board.Themes, board.IniPath, titles);
}

// A file of the top bulletin that is no variant's own keeps its number
// while the others move down, and the board would be out of step.
void RefuseStrayAtTop(const TStore& store, const TThemeArr& themes, std::int32_t n,
                      std::int32_t count) {
  if (n == count) return;
  const std::string stray = StrayAtTop(store, themes, count);
  if (stray.empty()) return;
  Raise("Cannot delete bulletin " + DecimalText(n) + ": " + stray +
        " is no variant's bulletin file and would be left as bulletin " + DecimalText(count) +
        " above the others. Move or remove it first.");
}

}  // namespace

void CommandDelete() {
  TBoardRun board;
  StartBoardRun(board, "delete");
  const TThemeArr& themes = board.Themes;
  TStore& store = board.Store;
  const std::int32_t count = CountBulletins(store, themes.front());
  if (count == 0) {
    WriteOutLine("quillpost: there are no bulletins to delete.");
    return;
  }
  TBoardTitles titles = ShowBulletins(store, themes, count);
  const std::int32_t n = AskBulletinNumber(count);
  RefuseStrayAtTop(store, themes, n, count);
  const TPlan plan = PlannedDeletion(board, n, count);
  if (!AskConfirmation(n)) {
    WriteOutLine("quillpost: cancelled.");
    return;
  }
  DeleteBulletin(board, plan, n, std::move(titles));
}

void CommandDeleteNumber(const std::string& numberText, bool yes) {
  const std::int32_t n = ParseBulletinNumber(numberText);
  TBoardRun board;
  StartBoardRun(board, "delete");
  const TThemeArr& themes = board.Themes;
  TStore& store = board.Store;
  const std::int32_t count = CountBulletins(store, themes.front());
  CheckBulletinNumber(n, count);
  RefuseStrayAtTop(store, themes, n, count);
  const TPlan plan = PlannedDeletion(board, n, count);
  if (!yes && !AskNamedConfirmation(n, ReadBulletinTitle(store, themes.front(), n))) {
    WriteOutLine("quillpost: cancelled.");
    return;
  }
  DeleteBulletin(board, plan, n, CurrentTitles(store, themes));
}

}  // namespace quillpost
