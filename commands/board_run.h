// SPDX-License-Identifier: MIT

// What every command that changes the board does before it looks at the
// bulletins, in one place so that new, delete, replace, move and rerender
// cannot come to differ in it. Their change then runs as RunJournaledPlan
// (commands/journaled_run.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "commands/locks.h"
#include "config/themes.h"
#include "store/store.h"
#include "store/sync.h"

namespace quillpost {

struct TBoardRun {
  std::string IniPath;  // quillpost.ini as resolved: the locks' and the journal's
  TThemeArr Themes;
  THeldLock RunLock;  // held to the end of the command, through its questions
  TStore Store;
};

// Which themes count as in step: every one holding the same bulletins
// (new, delete, replace, move), or, for rendering every bulletin again,
// those bulletins or none at all. A refusal carries the hints given.
using TSyncCheck = void (*)(const TStore& store, const TThemeArr& themes,
                            const std::vector<std::string>& hints);

// Reads quillpost.ini, takes the run lock in the name of `command` (its
// word on the command line), finishes a change that an earlier
// run left unfinished or else removes the temporary files a run stopped by
// force left (commands/leftovers.h), and checks that the themes keep folders of their own
// (with a folder shared between themes, one theme's change would undo the
// other's) and are in step by `checkSync`.
void StartBoardRun(TBoardRun& run, std::string_view command,
                   TSyncCheck checkSync = CheckThemesInSync);

}  // namespace quillpost
