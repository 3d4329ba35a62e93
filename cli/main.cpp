// SPDX-License-Identifier: MIT

#include "cli/entry.h"
#include "program/run.h"

int main(int argc, char** argv) {
  return quillpost::RunMain("quillpost", argc, argv, quillpost::RunCommandLine);
}
