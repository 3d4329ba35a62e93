// SPDX-License-Identifier: MIT

// The folders a change of this board may touch: each theme's bulletin
// folders, the folders of its index screens and the kept texts' folder, as
// quillpost.ini gives them now. A
// journal is a file anyone may write, and its plan names its folders
// itself: one that names another folder is no change of this board, and is
// never carried out.
#pragma once

#include <string>

#include "config/themes.h"
#include "store/plan.h"

namespace quillpost {

// The first folder of the plan that is none of the board's, or "" when
// every one is. A folder is the board's when it is spelt as one of them or
// is the same directory through its links (a link inside the board that
// leads out of it, or a path that climbs out through "..", is not); one
// that is not there is the board's only by its spelling.
std::string ForeignFolder(const TPlan& plan, const TThemeArr& themes, const std::string& iniPath);

}  // namespace quillpost
