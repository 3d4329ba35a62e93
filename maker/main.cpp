// SPDX-License-Identifier: MIT

#include "maker/maker.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  return quillpost::RunMaker(quillpost::platform::CommandLineArguments(argc, argv));
}
