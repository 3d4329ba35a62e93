// SPDX-License-Identifier: MIT

// What every command that changes the board does before it looks at the
// bulletins, in one place so that new, delete, replace and move cannot come
// to differ in it.
#pragma once

#include <functional>
#include <string>

#include "commands/locks.h"
#include "config/themes.h"
#include "store/execute.h"
#include "store/plan.h"
#include "store/store.h"
#include "store/sync.h"

namespace quillpost {

struct TBoardRun {
  std::string IniPath;  // quillpost.ini as resolved: the locks' and the journal's
  TThemeArr Themes;
  THeldLock Run;  // held to the end of the command, through its questions
  TStore Store;
};

// Which themes count as in step: every one holding the same bulletins
// (new, delete, replace, move), or, for rendering every bulletin again,
// those bulletins or none at all.
using TSyncCheck = void (*)(const TStore& store, const TThemeArr& themes);

// Reads quillpost.ini, takes the run lock, finishes a change that an earlier
// run left unfinished, and checks that the themes keep folders of their own
// (with a folder shared between themes, one theme's change would undo the
// other's) and are in step by `checkSync`.
void StartBoardRun(TBoardRun& run, TSyncCheck checkSync = CheckThemesInSync);

// What a command adds to the run of its plan: Prepare writes its files in
// full under temporary names before the journal; AfterDir follows each
// directory's last step; Report says that the change is made, once every
// step is.
struct TChangeParts {
  std::function<void()> Prepare;
  TAfterDir AfterDir;
  std::function<void()> Report;
};

// Makes a plan's change, all or nothing: under the exclusive change lock,
// the preparation first, then the journal, then every step, the report,
// and the journal removed last. A failure after the journal and before the
// last step leaves it, says so, and the next changing run finishes the
// plan. Once every step is made the change is done and reported so,
// whatever fails after (the console, the journal's removal): the journal
// left then is finished by the next run, which finds every step made.
void RunChangeUnderJournal(const TPlan& plan, const std::string& iniPath,
                           const TChangeParts& parts);

}  // namespace quillpost
