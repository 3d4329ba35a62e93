// SPDX-License-Identifier: MIT

#include "store/execute.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "base/error.h"
#include "files/atomic.h"
#include "store/change_lines.h"
#include "text/strings.h"

namespace quillpost {

namespace {

// A name of the plan as the file system compares it: the directory's
// shapes that differ only in letter case are one on Windows.
using TNameKey = std::uint32_t;

// A name the plan touches. A name whose first step removes it may or may
// not be there before that step: someone may have removed it, or an
// earlier run did, and removing it again does no harm.
struct TNameState {
  bool Now = false;       // in the directory as listed
  bool Expected = false;  // after the steps simulated so far
  bool Loose = false;     // not compared until its removal
};

// The names of a directory's plan, with their state before the first step.
class TTracker {
 public:
  explicit TTracker(const TDirPlan& dir) {
    static const bool folds = platform::SameFileName("A", "a");
    folds_ = folds;
    for (std::size_t i = 0; i < dir.Shapes.size(); ++i) {
      ShapeText(probe_, dir.Shapes[i].Head, dir.Shapes[i].Tail);
      const auto found = shapes_.try_emplace(probe_, i).first;
      canonical_.push_back(static_cast<std::uint16_t>(found->second));
    }
    for (const TStep& step : dir.Steps) {
      Enter(step.From, true, step.Kind == TStepKind::Remove);
      if (step.Kind != TStepKind::Remove) Enter(step.To, step.Kind == TStepKind::Replace, false);
    }
  }

  void See(const platform::TDirEntry& entry) {
    if (entry.IsDirectory) return;
    const std::optional<TNameKey> key = KeyOfEntry(entry.Name);
    if (!key) return;
    const auto found = names_.find(*key);
    if (found == names_.end() || found->second.Now) return;
    Leave(found->second);
    found->second.Now = true;
    Join(found->second);
  }

  std::size_t Differing() const { return differing_; }

  // Whether the rename that `step` makes stands halfway: its target is
  // there beside its source, and nothing else differs.
  bool Halfway(const TStep& step) const {
    if (step.Kind != TStepKind::Place && step.Kind != TStepKind::Rename) return false;
    const TNameState& to = names_.at(Key(step.To));
    const TNameState& from = names_.at(Key(step.From));
    return differing_ == 1 && to.Now && !to.Expected && from.Now && from.Expected;
  }

  void Apply(const TStep& step) {
    Set(step.From, false);
    if (step.Kind != TStepKind::Remove) Set(step.To, true);
  }

 private:
  // The shape's head and tail, folded where the file system folds; a NUL
  // between them, which no name holds.
  void ShapeText(std::string& text, std::string_view head, std::string_view tail) const {
    text.assign(head);
    text.push_back('\0');
    text.append(tail);
    if (folds_) text = LowerAscii(text);
  }

  TNameKey Key(TPlanName name) const {
    return (TNameKey{canonical_[name.Shape]} << 16) | name.Number;
  }

  // The key of a listed name, when it is of one of the plan's shapes.
  std::optional<TNameKey> KeyOfEntry(std::string_view name) {
    const TNameParts parts = NamePartsOf(name);
    ShapeText(probe_, parts.Head, parts.Tail);
    const auto found = shapes_.find(probe_);
    if (found == shapes_.end()) return std::nullopt;
    return (TNameKey{canonical_[found->second]} << 16) | static_cast<TNameKey>(parts.Number);
  }

  void Enter(TPlanName name, bool present, bool loose) {
    const auto [found, added] = names_.try_emplace(Key(name));
    if (!added) return;
    found->second.Expected = present;
    found->second.Loose = loose;
    Join(found->second);
  }

  void Set(TPlanName name, bool present) {
    TNameState& state = names_.at(Key(name));
    Leave(state);
    state.Expected = present;
    state.Loose = false;
    Join(state);
  }

  void Leave(const TNameState& state) {
    if (!state.Loose && state.Now != state.Expected) --differing_;
  }
  void Join(const TNameState& state) {
    if (!state.Loose && state.Now != state.Expected) ++differing_;
  }

  bool folds_ = false;
  std::unordered_map<std::string, std::size_t> shapes_;  // by ShapeText, the first of each
  std::vector<std::uint16_t> canonical_;                 // each shape's first equal one
  std::unordered_map<TNameKey, TNameState> names_;
  std::size_t differing_ = 0;
  std::string probe_;  // the shape text of the name looked up last
};

std::string Reason(const platform::TSysStatus& status, const std::string& from) {
  return status.IsMissing() ? from + " is not there" : status.Reason;
}

// The full paths of a step's names, spelled into buffers that every step
// of a run reuses: a deletion of the first of 999 bulletins makes 36,000.
struct TStepPaths {
  std::string From;
  std::string To;
};

void SpellPath(std::string& path, const TDirPlan& dir, TPlanName name) {
  platform::JoinPathInto(path, dir.Dir, "");
  AppendName(path, dir, name);
}

void MakeStep(const TDirPlan& dir, const TStep& step, TStepPaths& paths) {
  const std::string& from = paths.From;
  SpellPath(paths.From, dir, step.From);
  if (step.Kind == TStepKind::Remove) {
    const platform::TSysStatus removed = platform::RemoveFile(from);
    if (removed.IsFailed()) Raise("Cannot delete " + from + ": " + removed.Reason + ".");
    return;
  }
  const std::string& to = paths.To;
  SpellPath(paths.To, dir, step.To);
  const platform::TSysStatus moved = step.Kind == TStepKind::Replace
                                         ? platform::RenameReplacing(from, to)
                                         : platform::RenameNoReplace(from, to);
  if (moved.IsOk()) return;
  const std::string why = Reason(moved, from);
  switch (step.Kind) {
    case TStepKind::Place: Raise("Cannot create the file: " + to + ": " + why);
    case TStepKind::Replace: Raise("Cannot replace " + to + ": " + why + ".");
    case TStepKind::Rename:
    case TStepKind::Remove: break;
  }
  Raise("Cannot renumber " + from + " to " + to + ": " + why + ".");
}

std::string StuckMessage(const TPlan& plan, const std::string& dir) {
  return "The interrupted " + ChangeWord(plan.Kind) + " of " +
         ChangeSubject(plan.Kind, plan.Number) + " cannot be finished: " + dir +
         " no longer holds what it left there.";
}

// The first step still to make in the directory; a rename found halfway is
// completed first by removing the old name, which the new one holds too.
std::size_t FinishHalfwayAndFindNextStep(const TPlan& plan, const TDirPlan& dir,
                                         TStepPaths& paths) {
  const platform::TDirContents contents = platform::ListDirectory(dir.Dir);
  if (contents.Status.IsFailed()) {
    Raise("Cannot list the directory " + dir.Dir + ": " + contents.Status.Reason + ".");
  }
  const auto sameFile = [&](const std::string& from, const std::string& to) {
    const std::optional<platform::TFileIdentity> a =
        platform::EntryIdentity(platform::JoinPath(dir.Dir, from));
    return a && a == platform::EntryIdentity(platform::JoinPath(dir.Dir, to));
  };
  const std::optional<TDirProgress> progress = ProgressOf(dir, contents.Entries, sameFile);
  if (!progress) Raise(StuckMessage(plan, dir.Dir));
  if (!progress->Halfway) return progress->Done;
  MakeStep(dir, TStep{TStepKind::Remove, dir.Steps[progress->Done].From, {}}, paths);
  return progress->Done + 1;
}

}  // namespace

std::optional<TDirProgress> ProgressOf(const TDirPlan& dir,
                                       const std::vector<platform::TDirEntry>& entries,
                                       const TSameFile& sameFile) {
  TTracker tracker(dir);
  for (const platform::TDirEntry& entry : entries) tracker.See(entry);
  std::optional<TDirProgress> found;
  // Two points that only removals lie between are one: making the
  // removals again changes nothing. Any other step between them leaves no
  // way to tell which of the two the directory is at.
  bool renamedSince = false;
  for (std::size_t i = 0; i <= dir.Steps.size(); ++i) {
    // One file under both names of a rename is no point any run stops at
    // but that one.
    if (i < dir.Steps.size() && tracker.Halfway(dir.Steps[i]) &&
        sameFile(NameText(dir, dir.Steps[i].From), NameText(dir, dir.Steps[i].To))) {
      return TDirProgress{i, true};
    }
    if (tracker.Differing() == 0) {
      if (found && renamedSince) return std::nullopt;
      if (!found) found = TDirProgress{i, false};
    }
    if (i == dir.Steps.size()) break;
    if (found && dir.Steps[i].Kind != TStepKind::Remove) renamedSince = true;
    tracker.Apply(dir.Steps[i]);
  }
  return found;
}

void RunPlanSteps(const TPlan& plan, TPlanStart start, const TAfterDir& afterDir,
                  const TAfterStep& afterStep) {
  std::vector<std::string> dirs;
  TStepPaths paths;
  for (std::size_t d = 0; d < plan.Dirs.size(); ++d) {
    const TDirPlan& dir = plan.Dirs[d];
    const std::size_t first =
        start == TPlanStart::Resume ? FinishHalfwayAndFindNextStep(plan, dir, paths) : 0;
    for (std::size_t i = first; i < dir.Steps.size(); ++i) {
      MakeStep(dir, dir.Steps[i], paths);
      if (afterStep) afterStep();
    }
    if (afterDir) afterDir(d);
    dirs.push_back(dir.Dir);
  }
  SyncDirectories(dirs);
}

void RemoveStagedFilesOf(const TPlan& plan) {
  for (const TDirPlan& dir : plan.Dirs) {
    for (const TStep& step : dir.Steps) {
      if (step.Kind != TStepKind::Place && step.Kind != TStepKind::Replace) continue;
      static_cast<void>(
          platform::RemoveFile(platform::JoinPath(dir.Dir, NameText(dir, step.From))));
    }
  }
}

}  // namespace quillpost
