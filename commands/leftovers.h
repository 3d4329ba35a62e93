// SPDX-License-Identifier: MIT

// The temporary files that a run stopped by force (killed, the power gone)
// left beside the bulletins: a changing run that finds no journal to finish
// removes them, since no plan is waiting for them.
#pragma once

#include <string>

#include "config/themes.h"
#include "store/store.h"

namespace quillpost {

// Removes every entry of quillpost's temporary names in each theme's
// folders, in the kept texts' folder and in the ini's; a symbolic link is
// removed itself, never followed. Says how many went, when any did. Only
// for a run that holds the run lock and found no journal.
// The store keeps its listings, which then name no file this removed.
void RemoveLeftovers(const TStore& store, const TThemeArr& themes, const std::string& iniPath);

}  // namespace quillpost
