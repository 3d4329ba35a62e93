// SPDX-License-Identifier: MIT

// How far a long run has got, on a terminal: rerender's thousands of files,
// a delete or move low on a big board. One line, rewritten in place, so
// the sysop sees the run working; a pipe or a file gets none of it, so
// what a script reads stays as it was.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/plan.h"

namespace quillpost {

// A run of more files than this shows its progress.
inline constexpr std::int64_t kProgressFloor = 200;

// The line is rewritten at most this often: a terminal over a slow link
// would otherwise spend the run drawing it.
inline constexpr std::chrono::milliseconds kProgressInterval{200};

struct TProgress {
  std::string Verb;  // "rendering", "renumbering"
  std::int64_t Total = 0;
  std::int64_t Done = 0;
  bool On = false;     // more than the floor, onto a terminal
  bool Shown = false;  // the line was written at least once
  std::chrono::steady_clock::time_point Last{};
};

// Progress through `total` files; on only for more than kProgressFloor of
// them and standard output a terminal.
TProgress StartProgress(std::string_view verb, std::int64_t total);

// One file more done: the line "quillpost: <verb> <done> of <total> files
// (<percent> %)" at the first and then at most every kProgressInterval.
// The next line of the run erases it (platform::ShowProgress).
void AdvanceProgress(TProgress& progress);

// The steps of a plan: each renames or removes one file.
std::int64_t StepCount(const TPlan& plan);

}  // namespace quillpost
