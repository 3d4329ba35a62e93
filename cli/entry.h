// The program entry: selects one command by the command line, runs it, and
// turns a failure into the one error line and exit code 1.
#pragma once

#include <string>
#include <vector>

namespace quillpost {

// Runs the command line (the arguments after the program name) and returns
// the process exit code.
int RunProgram(const std::vector<std::string>& arguments);

// The usage text on standard output.
void ShowUsage();

}  // namespace quillpost
