// SPDX-License-Identifier: MIT

#include "store/deletion.h"

#include <unordered_map>
#include <utility>

#include "store/listing.h"
#include "store/naming.h"
#include "store/presence.h"
#include "text/strings.h"

namespace quillpost {

namespace {

// Names as the file system compares them: without letter case on Windows.
std::string NameKey(const std::string& name) {
  static const bool folds = platform::SameFileName("A", "a");
  return folds ? LowerAscii(name) : name;
}

struct TNameState {
  bool Now = false;       // in the directory as listed
  bool Expected = false;  // after the steps simulated so far
  bool Doomed = false;    // one of the removals
};

}  // namespace

TJournal DeletionJournal(TStore& store, const TThemeArr& themes, std::int32_t n,
                         std::int32_t count) {
  TJournal journal{TJournalKind::Deletion, n, count, {}};
  for (const TTheme& theme : themes) {
    TJournalTheme entry{theme.Name, {}, {}};
    for (const TVariant& variant : theme.Variants) {
      TJournalVariant own{variant.Dir, variant.Tail, {}};
      for (std::int32_t k = n + 1; k <= count; ++k) {
        if (!HasBulletinFile(store, variant, k)) own.Lacking.push_back(k);
      }
      entry.Variants.push_back(std::move(own));
      bool seen = false;
      for (const TJournalEntries& doomed : entry.Doomed) seen = seen || doomed.Dir == variant.Dir;
      if (!seen)
        entry.Doomed.push_back(
            {variant.Dir, NamesOf(std::as_const(ListingOf(store, variant.Dir)), n)});
    }
    journal.Themes.push_back(std::move(entry));
  }
  return journal;
}

TJournal CreationJournal(const TThemeArr& themes, std::int32_t n) {
  TJournal journal{TJournalKind::Creation, n, n - 1, {}};
  for (const TTheme& theme : themes) {
    TJournalTheme entry{theme.Name, {}, {}};
    for (const TVariant& variant : theme.Variants) {
      entry.Variants.push_back({variant.Dir, variant.Tail, {}});
    }
    journal.Themes.push_back(std::move(entry));
  }
  return journal;
}

std::vector<TDirDeletion> DeletionSteps(const TJournal& journal) {
  const std::int32_t n = journal.Number;
  std::vector<TDirDeletion> dirs;
  for (const TJournalTheme& theme : journal.Themes) {
    const std::size_t first = dirs.size();
    for (const TJournalEntries& doomed : theme.Doomed) {
      TDirDeletion dir{doomed.Dir, {}, doomed.Names.size()};
      for (const std::string& name : doomed.Names) dir.Steps.push_back({name, ""});
      dirs.push_back(std::move(dir));
    }
    for (std::int32_t k = n; k < journal.Count; ++k) {
      for (const TJournalVariant& variant : theme.Variants) {
        bool lacking = false;
        for (std::int32_t number : variant.Lacking) lacking = lacking || number == k + 1;
        if (lacking) continue;
        for (std::size_t d = first; d < dirs.size(); ++d) {
          if (dirs[d].Dir != variant.Dir) continue;
          dirs[d].Steps.push_back(
              {BulletinName(k + 1, variant.Tail), BulletinName(k, variant.Tail)});
        }
      }
    }
  }
  return dirs;
}

std::optional<std::size_t> StepsDone(const TDirDeletion& deletion,
                                     const std::vector<platform::TDirEntry>& entries) {
  std::unordered_map<std::string, TNameState> names;
  for (std::size_t i = 0; i < deletion.Steps.size(); ++i) {
    const TDeletionStep& step = deletion.Steps[i];
    TNameState& from = names[NameKey(step.From)];
    from.Expected = true;  // every removal and every rename's source was there
    from.Doomed = from.Doomed || i < deletion.Removals;
    if (!step.To.empty()) names[NameKey(step.To)];
  }
  for (const platform::TDirEntry& entry : entries) {
    if (entry.IsDirectory) continue;
    const auto found = names.find(NameKey(entry.Name));
    if (found != names.end()) found->second.Now = true;
  }
  // While the names that no removal touches are as they were, no rename
  // has been made yet.
  std::size_t differing = 0;
  bool renamed = false;
  for (const auto& [key, state] : names) {
    if (state.Now != state.Expected) {
      ++differing;
      renamed = renamed || !state.Doomed;
    }
  }
  if (!renamed) return 0;
  const auto set = [&](const std::string& name, bool present) {
    TNameState& state = names[NameKey(name)];
    if (state.Now != state.Expected) --differing;
    state.Expected = present;
    if (state.Now != state.Expected) ++differing;
  };
  for (std::size_t i = 0; i < deletion.Steps.size(); ++i) {
    const TDeletionStep& step = deletion.Steps[i];
    set(step.From, false);
    if (!step.To.empty()) set(step.To, true);
    if (differing == 0 && i + 1 >= deletion.Removals) return i + 1;
  }
  return std::nullopt;
}

}  // namespace quillpost
