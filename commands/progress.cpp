// SPDX-License-Identifier: MIT

#include "commands/progress.h"

#include "platform/platform.h"
#include "text/strings.h"

namespace quillpost {

TProgress StartProgress(std::string_view verb, std::int64_t total) {
  TProgress progress;
  progress.Verb = verb;
  progress.Total = total;
  // Strictly more, so 200 files stay silent and 201 show the line.
  progress.On = total > kProgressFloor && platform::OutIsTerminal();
  return progress;
}

void AdvanceProgress(TProgress& progress) {
  // Counted even when nothing is drawn, so the next line drawn has the true count.
  ++progress.Done;
  if (!progress.On) return;
  const auto now = std::chrono::steady_clock::now();
  if (progress.Shown && now - progress.Last < kProgressInterval) return;
  progress.Shown = true;
  progress.Last = now;
  // Total cannot be zero here, since On needs it above the floor. The division rounds down: 299 of
  // 300 gives 99.
  const std::int64_t percent = progress.Done * 100 / progress.Total;
  platform::ShowProgress("quillpost: " + progress.Verb + " " + DecimalText(progress.Done) + " of " +
                         DecimalText(progress.Total) + " files (" + DecimalText(percent) + " %)");
}

// A plan without folders gives 0, which keeps the progress off.
std::int64_t StepCount(const TPlan& plan) {
  std::int64_t steps = 0;
  for (const TDirPlan& dir : plan.Dirs) steps += static_cast<std::int64_t>(dir.Steps.size());
  return steps;
}

}  // namespace quillpost
