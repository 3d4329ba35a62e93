// SPDX-License-Identifier: MIT

#include "cli/entry.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  quillpost::platform::PrepareConsole();
  return quillpost::RunProgram(quillpost::platform::CommandLineArguments(argc, argv));
}
