// SPDX-License-Identifier: MIT

// The one entry of both programs, quillpost and quillpost-template: what
// main() does around the program's own work, so that the two meet a failing
// console and a raised error in the same way.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillpost {

// A program's work on its command line (the arguments after its name); it
// gives the exit code or raises.
using TProgramBody = int (*)(const std::vector<std::string>& arguments);

// Prepares the console (a pipe whose reader has gone makes a write fail
// instead of ending the process), then runs the body on the command line.
int RunMain(std::string_view programName, int argc, char** argv, TProgramBody body);

// For a command that only reads (list, show, preview): when standard output
// is a pipe whose reader has gone, the run ends with exit code 0 and no
// error line, as the tools a sysop pipes into head or less do. Any other
// failure, of the output too, stays an error; a command that changes the
// board never asks for this, since its report must be seen.
void EndQuietlyWhenReaderGoes();

// Runs the body and writes out what standard output still holds back: a
// line that never reached its reader is a failure like any other. What the
// body or that flush raises becomes the one line "<programName>: ERROR:
// <message>" on standard error, the whole message with any NUL bytes in
// it, and exit code 1 (or the error's own, kExitBusy).
int RunGuarded(std::string_view programName, const std::vector<std::string>& arguments,
               TProgramBody body);

}  // namespace quillpost
