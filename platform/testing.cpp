// SPDX-License-Identifier: MIT

// The test controls; compiled only into the library that unit tests link.
#include "platform/testing.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/hooks.h"
#include "platform/input_line.h"

namespace quillpost::platform {

namespace {

struct THookState {
  testing::TCounters Counters;
  testing::TOperation FaultOperation = testing::TOperation::ListDirectory;
  int FaultCall = 0;
  int FaultTimes = 0;
  bool RenameFallback = false;
  testing::TFlushRefusal FlushRefusal = testing::TFlushRefusal::None;
  std::vector<std::uint32_t> MoveFlags;
  std::vector<testing::TSetFlush> SetFlushes;
  bool LocksUnsupported = false;
  std::function<void(const std::string&)> BeforeListedRead;
  std::string ExecutablePath;
  bool Captured = false;
  std::string Input;
  std::size_t InputPos = 0;
  TInputLineState InputLine;
  std::string Out;
  std::string Err;
};

THookState& State() {
  static THookState state;
  return state;
}

int& CounterOf(testing::TCounters& counters, testing::TOperation operation) {
  switch (operation) {
    case testing::TOperation::ListDirectory: return counters.ListDirectory;
    case testing::TOperation::ReadFile: return counters.ReadFile;
    case testing::TOperation::WriteFile: return counters.WriteFile;
    case testing::TOperation::Rename: return counters.Rename;
    case testing::TOperation::Remove: return counters.Remove;
    case testing::TOperation::SyncDirectory: return counters.SyncDirectory;
    case testing::TOperation::UnlinkAfterLink: return counters.UnlinkAfterLink;
    case testing::TOperation::Replace: return counters.Replace;
    case testing::TOperation::Flush: return counters.Flush;
    case testing::TOperation::ConsoleOut: return counters.ConsoleOut;
    case testing::TOperation::MakeDirectory: return counters.MakeDirectory;
  }
  return counters.ListDirectory;
}

}  // namespace

namespace testing {

const TCounters& Counters() { return State().Counters; }

void FailNthCall(TOperation operation, int n, int times) {
  State().FaultOperation = operation;
  State().FaultCall = n;
  State().FaultTimes = times;
}

void ForceRenameFallback(bool on) { State().RenameFallback = on; }

// QUILLPOST_RENAME_FALLBACK=1 forces it for a whole process: the kill-point
// walk of the test build of the program.
bool RenameFallbackForced() {
  static const bool byEnvironment = [] {
    const char* value = std::getenv("QUILLPOST_RENAME_FALLBACK");
    return value != nullptr && std::string_view(value) == "1";
  }();
  return State().RenameFallback || byEnvironment;
}

void PretendLocksUnsupported(bool on) { State().LocksUnsupported = on; }
bool LocksUnsupportedPretended() { return State().LocksUnsupported; }

void RefuseDirectoryFlush(TFlushRefusal refusal) { State().FlushRefusal = refusal; }
TFlushRefusal DirectoryFlushRefusal() { return State().FlushRefusal; }

const std::vector<std::uint32_t>& MoveFlags() { return State().MoveFlags; }

namespace {

// The threads of a set's flush record at once; a flag stands in for a
// mutex, which not every thread model of the toolchains offers.
std::atomic_flag gSetFlushesBusy = ATOMIC_FLAG_INIT;

struct TSetFlushesLock {
  TSetFlushesLock() {
    while (gSetFlushesBusy.test_and_set(std::memory_order_acquire)) {
    }
  }
  ~TSetFlushesLock() { gSetFlushesBusy.clear(std::memory_order_release); }
};

}  // namespace

std::vector<TSetFlush> SetFlushes() {
  const TSetFlushesLock lock;
  return State().SetFlushes;
}

void BeforeNextListedRead(std::function<void(const std::string& path)> action) {
  State().BeforeListedRead = std::move(action);
}

void SetExecutablePath(const std::string& path) { State().ExecutablePath = path; }

void CaptureConsole(const std::string& input) {
  THookState& state = State();
  state.Captured = true;
  state.Input = input;
  state.InputPos = 0;
  state.InputLine = {};
  state.Out.clear();
  state.Err.clear();
}

const std::string& CapturedOut() { return State().Out; }
const std::string& CapturedErr() { return State().Err; }

void Reset() { State() = THookState{}; }

}  // namespace testing

namespace hooks {

bool Enter(testing::TOperation operation) {
  THookState& state = State();
  const int call = ++CounterOf(state.Counters, operation);
  return state.FaultCall > 0 && state.FaultOperation == operation && call >= state.FaultCall &&
         call < state.FaultCall + state.FaultTimes;
}

namespace {

// The change points that QUILLPOST_INTERRUPT_AT names, as "5" or "5,9".
std::vector<long> InterruptPoints() {
  std::vector<long> points;
  const char* value = std::getenv("QUILLPOST_INTERRUPT_AT");
  while (value != nullptr && *value != '\0') {
    char* end = nullptr;
    const long point = std::strtol(value, &end, 10);
    if (end == value) break;
    points.push_back(point);
    value = *end == ',' ? end + 1 : end;
  }
  return points;
}

long PointFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? 0L : std::strtol(value, nullptr, 10);
}

void PauseUntilInputEnds() {
  std::fputs(testing::kPausedLine, stderr);
  std::fputs("\n", stderr);
  std::fflush(stderr);
  while (std::fgetc(stdin) != EOF) {
  }
}

}  // namespace

// The change point at which QUILLPOST_KILL_AT (a number from 1) ends the
// process at once, as a kill would: no destructor runs, no buffer is
// flushed, nothing more reaches the disk. At each one QUILLPOST_INTERRUPT_AT
// names, the run is interrupted as by Ctrl+C, and goes on to see it.
// QUILLPOST_PAUSE_AT holds it at one instead (testing.h).
void ChangePoint() {
  static const long killAt = PointFromEnvironment("QUILLPOST_KILL_AT");
  static const long pauseAt = PointFromEnvironment("QUILLPOST_PAUSE_AT");
  static const std::vector<long> interruptAt = InterruptPoints();
  static long reached = 0;
  ++reached;
  if (killAt > 0 && reached == killAt) std::_Exit(testing::kKilledExitCode);
  for (const long point : interruptAt) {
    if (point == reached) SendInterrupt();
  }
  if (reached == pauseAt) PauseUntilInputEnds();
}

void RecordMoveFlags(std::uint32_t flags) { State().MoveFlags.push_back(flags); }

void RecordFileFlush(const std::string& path, std::uint64_t thread) {
  const testing::TSetFlushesLock lock;
  State().SetFlushes.push_back(testing::TSetFlush{path, thread});
}
void ListedReadOpening(const std::string& path) {
  // Taken out first: it runs once, and may itself read.
  const std::function<void(const std::string&)> action =
      std::exchange(State().BeforeListedRead, {});
  if (action) action(path);
}

std::optional<std::string> ExecutablePathOverride() {
  if (State().ExecutablePath.empty()) return std::nullopt;
  return State().ExecutablePath;
}

bool ConsoleCaptured() { return State().Captured; }
void CaptureOut(std::string_view text) { State().Out.append(text); }
void CaptureErr(std::string_view text) { State().Err.append(text); }

// Line ends as on the real console: CR, LF or CR LF; the end reads as "".
std::string CaptureReadLine() {
  THookState& state = State();
  return TakeInputLine(state.InputLine, [&state] {
    if (state.InputPos == state.Input.size()) return -1;
    return static_cast<int>(static_cast<unsigned char>(state.Input[state.InputPos++]));
  });
}

std::string CaptureReadRest() {
  THookState& state = State();
  std::string rest = state.Input.substr(state.InputPos);
  state.InputPos = state.Input.size();
  return rest;
}

}  // namespace hooks

}  // namespace quillpost::platform
