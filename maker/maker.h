// SPDX-License-Identifier: MIT

// The template maker's command line: runs it and gives the exit code; what
// it raises is left to the entry of program/run.h.
#pragma once

#include <string>
#include <vector>

namespace quillpost {

int RunMaker(const std::vector<std::string>& args);

}  // namespace quillpost
