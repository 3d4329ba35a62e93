// SPDX-License-Identifier: MIT

// What a plan's folders are checked for before a change that writes
// nothing ahead of its journal (a deletion): new, replace and move prepare
// files in every folder they change, and a folder that takes none refuses
// them before anything changes; a deletion only renames and removes, and
// would otherwise learn of such a folder half way, after every theme before
// it was renumbered.
#pragma once

#include <string>

#include "store/plan.h"

namespace quillpost {

// Raises, naming the folder or the name and the reason, when a folder of
// the plan would stop it: one in which no file can be made now (read-only,
// on a read-only file system, another user's), or a name that a step puts
// a file at and that something stands at which no listing shows (a folder
// of a bulletin's name). `refusal` begins the message ("Cannot delete
// bulletin 2"). Each folder is tried with an empty temporary file made and
// removed again.
void CheckPlanCanComplete(const TPlan& plan, const std::string& refusal);

// The second half of that alone, for every plan before anything of it is
// written: the files a change prepares show a folder that takes none, but
// not a folder standing where one of them is to be put (a kept text's
// name), which would stop the change after its journal.
void CheckPlanTargetsFree(const TPlan& plan, const std::string& refusal);

}  // namespace quillpost
