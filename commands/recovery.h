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

#include "store/plan.h"

namespace quillpost {

// True when it found a journal (and so finished its plan).
bool RecoverInterruptedChange(const std::string& iniPath);

// list's closing line while a journal waits for the next changing command
// (WaitingLine, store/change_lines.h), or why every changing command stops;
// "" when there is none.
std::string InterruptedChangeNote(const std::string& iniPath);

}  // namespace quillpost
