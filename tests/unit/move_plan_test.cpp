// SPDX-License-Identifier: MIT

// The plans of a move and a replacement, made from real directories: every
// point of a plan's steps must be one that the executor can tell from all
// the others by the names a directory holds, or an interrupted change could
// not be finished; and the names must end as a finished move leaves them.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "config/themes.h"
#include "platform/platform.h"
#include "store/execute.h"
#include "store/moving.h"
#include "store/replacement.h"
#include "store/store.h"
#include "test_support.h"

namespace quillpost {
namespace {

using TNames = std::set<std::string>;

class PlanTest : public test::ScratchDir {
 protected:
  // One theme of the given tails, all in the scratch directory.
  TThemeArr Themes(const std::vector<std::string>& tails) const {
    TTheme theme{"T", {}};
    for (const std::string& tail : tails) {
      TVariant variant;
      variant.Dir = Dir();
      variant.Tail = tail;
      theme.Variants.push_back(variant);
    }
    return {theme};
  }

  // Bulletins 1..count of every tail, but those in `lacking`.
  TNames MakeFiles(const std::vector<std::string>& tails, int count,
                   const TNames& lacking = {}) const {
    TNames names;
    for (int k = 1; k <= count; ++k) {
      for (const std::string& tail : tails) {
        const std::string name = "bullet" + std::to_string(k) + tail;
        if (lacking.count(name) != 0) continue;
        WriteFile(name, name);
        names.insert(name);
      }
    }
    return names;
  }

  static std::vector<platform::TDirEntry> Entries(const TNames& names) {
    std::vector<platform::TDirEntry> entries;
    for (const std::string& name : names) entries.push_back({name, false, true});
    return entries;
  }

  static void Apply(TNames& names, const test::TNamedStep& step) {
    names.erase(step.From);
    if (step.Kind != TStepKind::Remove) names.insert(step.To);
  }

  // Walks the directory's steps from `names`, as they are before the first
  // one, and checks that each point reads as itself, and so does each
  // rename halfway (the file under both names, as a kill between link and
  // unlink leaves it); gives the names at the end.
  static TNames Walk(const TDirPlan& dir, TNames names) {
    for (std::size_t done = 0; done <= dir.Steps.size(); ++done) {
      const std::optional<TDirProgress> progress = ProgressOf(
          dir, Entries(names), [](const std::string&, const std::string&) { return false; });
      EXPECT_TRUE(progress.has_value()) << "after " << done << " steps";
      if (!progress) return names;
      EXPECT_EQ(progress->Done, done);
      EXPECT_FALSE(progress->Halfway) << "after " << done << " steps";
      if (done == dir.Steps.size()) break;
      const test::TNamedStep step = test::Named(dir, dir.Steps[done]);
      if (step.Kind == TStepKind::Rename) {
        TNames both = names;
        both.insert(step.To);
        const std::optional<TDirProgress> halfway =
            ProgressOf(dir, Entries(both), [&step](const std::string& from, const std::string& to) {
              return from == step.From && to == step.To;
            });
        EXPECT_TRUE(halfway && halfway->Done == done && halfway->Halfway)
            << "step " << done << " halfway";
      }
      Apply(names, step);
    }
    return names;
  }
};

TEST_F(PlanTest, EveryPointOfAMoveReadsAsItselfAndTheNamesEndRotated) {
  const std::vector<std::string> tails = {".ans", ".c132.ans", ".asc"};
  struct TCase {
    int From;
    int To;
    TNames Lacking;
  };
  const std::vector<TCase> cases = {
      {1, 5, {}}, {5, 1, {}}, {2, 4, {"bullet3.asc"}}, {4, 2, {"bullet4.ans"}}, {3, 4, {}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.From) + " -> " + std::to_string(c.To));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    const TNames before = MakeFiles(tails, 5, c.Lacking);
    TStore store;
    const TPlan plan = MovePlan(store, Themes(tails), c.From, c.To);
    ASSERT_EQ(plan.Dirs.size(), 1u);
    TNames start = before;
    start.insert(MoveMarker(c.From));
    const TNames after = Walk(plan.Dirs.front(), start);
    // What lacked a file lacks it under the number its bulletin went to.
    TNames expected;
    for (const std::string& name : before) {
      const int k = std::stoi(name.substr(6));
      int moved = k;
      if (k == c.From) {
        moved = c.To;
      } else if (c.From < c.To && k > c.From && k <= c.To) {
        moved = k - 1;
      } else if (c.From > c.To && k >= c.To && k < c.From) {
        moved = k + 1;
      }
      expected.insert("bullet" + std::to_string(moved) + name.substr(6 + std::to_string(k).size()));
    }
    EXPECT_EQ(after, expected);
  }
}

TEST_F(PlanTest, AMoveNeverRenamesOntoAName) {
  // Every target is free when its step comes: renames never replace.
  const std::vector<std::string> tails = {".ans", ".asc"};
  TNames names = MakeFiles(tails, 6);
  TStore store;
  const TPlan plan = MovePlan(store, Themes(tails), 6, 1);
  names.insert(MoveMarker(6));
  for (const TStep& own : plan.Dirs.front().Steps) {
    const test::TNamedStep step = test::Named(plan.Dirs.front(), own);
    EXPECT_EQ(names.count(step.From), 1u) << step.From;
    if (step.Kind != TStepKind::Remove) {
      EXPECT_EQ(names.count(step.To), 0u) << step.To;
    }
    Apply(names, step);
  }
}

TEST_F(PlanTest, AReplacementPutsEveryOwnFileAndNoOtherInPlace) {
  const std::vector<std::string> tails = {".ans", ".asc"};
  TNames names = MakeFiles(tails, 3, {"bullet2.asc"});
  WriteFile("bullet2.bak", "backup");
  names.insert("bullet2.bak");
  TStore store;
  const TPlan plan = ReplacementPlan(store, Themes(tails), 2);
  ASSERT_EQ(plan.Dirs.size(), 1u);
  const TDirPlan& dir = plan.Dirs.front();
  ASSERT_EQ(dir.Steps.size(), 1u);
  const test::TNamedStep step = test::Named(dir, dir.Steps[0]);
  EXPECT_EQ(step.To, "bullet2.ans");
  names.insert(step.From);
  EXPECT_EQ(Walk(dir, names).count(step.From), 0u);
}

}  // namespace
}  // namespace quillpost
