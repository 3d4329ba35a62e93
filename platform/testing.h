// Test-only controls of the platform layer, present only in the library that
// unit tests link (built with QUILLPOST_TEST_HOOKS). The shipped program has
// none of this.
//
// They let a test run a command in-process: pretend the executable lives
// beside a test's quillpost.ini, feed standard input and capture the console,
// count what the command did to the disk, and make the N-th call of an
// operation fail the way a full disk or a file in the way would.
#pragma once

#include <string>

namespace quillpost::platform::testing {

enum class TOperation { ListDirectory, ReadFile, WriteFile, Rename, Remove, SyncDirectory };

struct TCounters {
  int ListDirectory = 0;
  int ReadFile = 0;
  int WriteFile = 0;
  int Rename = 0;
  int Remove = 0;
  int SyncDirectory = 0;
};

// The counts since the last Reset().
const TCounters& Counters();

// Makes the n-th call (counted from 1, after the last Reset) of an operation
// fail; 0 switches it off. Only one fault is armed at a time.
void FailNthCall(TOperation operation, int n);

// Makes ExecutablePath() answer this path ("" gives the real one back).
void SetExecutablePath(const std::string& path);

// Captures the console: output lines are appended (with their CR LF) to the
// strings below instead of the real streams, and input is read from `input`.
void CaptureConsole(const std::string& input);
const std::string& CapturedOut();
const std::string& CapturedErr();

// The exit code of a process ended at the change point that the environment
// variable QUILLPOST_KILL_AT names (1 for the first file-changing call).
inline constexpr int kKilledExitCode = 86;

// Undoes every control above and zeroes the counters.
void Reset();

}  // namespace quillpost::platform::testing
