// SPDX-License-Identifier: MIT

// What new and delete do first, right after they took the run lock: run the
// rest of the plan that an earlier run left unfinished (killed, failed, or
// cut off by a power loss), as its journal records it. Every plan is
// finished forward; only a creation recorded by 0.3.0, whose files were not
// prepared before its journal, is taken back. The recovering run may itself
// be cut short, and the next run carries on.
#pragma once

#include <cstdint>
#include <string>

#include "store/plan.h"

namespace quillpost {

void RecoverInterruptedChange(const std::string& iniPath);

// list's closing line while a journal waits for the next new or delete;
// "" when there is none.
std::string InterruptedChangeNote(const std::string& iniPath);

// The line that ends a change, whether the run that planned it made it or a
// later one finished it: replace and move print the same line either way.
std::string ClosingLine(const TPlan& plan);

// Written before the error line when a change stops half way.
void ReportUnfinishedChange(TChangeKind kind, std::int32_t n);

}  // namespace quillpost
