// SPDX-License-Identifier: MIT

// What new and delete do first, right after they took the run lock: finish
// the change that an earlier run left unfinished (killed, failed, or cut off
// by a power loss), as its journal describes it. A deletion is carried
// through to exactly what an uninterrupted run leaves; a creation is taken
// back. Either may itself be cut short, and the next run carries on.
#pragma once

#include <cstdint>
#include <string>

namespace quillpost {

void RecoverInterruptedChange(const std::string& iniPath);

// list's closing line while a journal waits for the next new or delete;
// "" when there is none.
std::string InterruptedChangeNote(const std::string& iniPath);

// Written before the error line when a deletion stops half way.
void ReportUnfinishedDeletion(std::int32_t n);

}  // namespace quillpost
