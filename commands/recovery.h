// SPDX-License-Identifier: MIT

// What every changing command does first, right after it took the run lock:
// run the rest of the plan that an earlier run left unfinished (killed, failed, or
// cut off by a power loss), as its journal records it. Every plan is
// finished forward; only a creation recorded by 0.3.0, whose files were not
// prepared before its journal, is taken back. The recovering run may itself
// be cut short, and the next run carries on.
#pragma once

#include <cstdint>
#include <string>

#include "config/themes.h"
#include "store/plan.h"

namespace quillpost {

// True when it found a journal (and so finished its plan). A journal that
// names a folder that is none of the board's (`themes` and the kept
// texts') is refused, kept, and nothing is changed.
bool RecoverInterruptedChange(const std::string& iniPath, const TThemeArr& themes);

// list's closing line while a journal waits for the next changing command
// (WaitingLine, store/change_lines.h), or why every changing command stops;
// "" when there is none.
std::string InterruptedChangeNote(const std::string& iniPath, const TThemeArr& themes);

}  // namespace quillpost
