// SPDX-License-Identifier: MIT

// The template maker's entry: runs one command line and gives the exit code.
#pragma once

#include <string>
#include <vector>

namespace quillpost {

int RunMaker(const std::vector<std::string>& args);

}  // namespace quillpost
