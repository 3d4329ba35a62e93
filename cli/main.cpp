#include "cli/entry.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  return quillpost::RunProgram(quillpost::platform::CommandLineArguments(argc, argv));
}
