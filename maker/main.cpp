// SPDX-License-Identifier: MIT

#include "maker/maker.h"
#include "program/run.h"

int main(int argc, char** argv) {
  return quillpost::RunMain("quillpost-template", argc, argv, quillpost::RunMaker);
}
