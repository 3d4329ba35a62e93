// SPDX-License-Identifier: MIT

// quillpost's command line: selects one command by it and runs it; what the
// command raises is left to the entry of program/run.h.
#pragma once

#include <string>
#include <vector>

namespace quillpost {

// Runs the command line (the arguments after the program name): 0 when the
// command returns, 1 after the usage text.
int RunCommandLine(const std::vector<std::string>& arguments);

// The usage text on standard output.
void ShowUsage();

}  // namespace quillpost
