// SPDX-License-Identifier: MIT

// The entry both programs run in: what the body raises, and a console that
// fails, become the one error line and exit code 1.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "base/error.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "program/run.h"

namespace quillpost {
namespace {

namespace hooks = platform::testing;
using namespace std::string_literals;

struct TEntryCase {
  const char* What;
  TProgramBody Body;
  bool FailFirstLine;  // standard output refuses the body's first line
  int Code;
  std::string Out;
  std::string Err;
};

int WritesAndReturns(const std::vector<std::string>& arguments) {
  platform::WriteOutLine(arguments.at(0));
  return 3;
}

int RaisesWithANul(const std::vector<std::string>& arguments) {
  platform::WriteOutLine(arguments.at(0));
  Raise("Not a bulletin number: \"2\0x\"."s);
}

int RunsOutOfMemory(const std::vector<std::string>&) { throw std::bad_alloc(); }

int RaisesAStandardException(const std::vector<std::string>&) {
  throw std::length_error("basic_string::_M_create");
}

const TEntryCase kEntryCases[] = {
    {"a body's own exit code", WritesAndReturns, false, 3, "line\r\n", ""},
    {"the whole message, NUL included", RaisesWithANul, false, 1, "line\r\n",
     "quillpost-template: ERROR: Not a bulletin number: \"2\0x\".\r\n"s},
    {"a console that fails", WritesAndReturns, true, 1, "",
     "quillpost-template: ERROR: Stream write error\r\n"},
    {"out of memory", RunsOutOfMemory, false, 1, "",
     "quillpost-template: ERROR: Out of memory\r\n"},
    {"another exception", RaisesAStandardException, false, 1, "",
     "quillpost-template: ERROR: basic_string::_M_create\r\n"},
};

TEST(RunGuarded, TurnsWhatTheBodyRaisesIntoTheErrorLine) {
  for (const TEntryCase& c : kEntryCases) {
    hooks::Reset();
    hooks::CaptureConsole("");
    if (c.FailFirstLine) hooks::FailNthCall(hooks::TOperation::ConsoleOut, 1);
    EXPECT_EQ(RunGuarded("quillpost-template", {"line"}, c.Body), c.Code) << c.What;
    EXPECT_EQ(hooks::CapturedOut(), c.Out) << c.What;
    EXPECT_EQ(hooks::CapturedErr(), c.Err) << c.What;
  }
  hooks::Reset();
}

}  // namespace
}  // namespace quillpost
