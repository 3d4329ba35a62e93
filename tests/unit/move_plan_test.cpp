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
#include "store/creation.h"
#include "store/deletion.h"
#include "store/execute.h"
#include "store/moving.h"
#include "store/rendering_plan.h"
#include "store/replacement.h"
#include "store/store.h"
#include "store/texts.h"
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
    const TPlan plan = MovePlan(store, Themes(tails), PathOf("quillpost.ini"), c.From, c.To);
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
  const TPlan plan = MovePlan(store, Themes(tails), PathOf("quillpost.ini"), 6, 1);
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
  const TPlan plan = ReplacementPlan(store, Themes(tails), PathOf("quillpost.ini"), 2);
  // The kept texts' folder is the plan's last directory: bulletin 2 had no
  // text, and gets one.
  ASSERT_EQ(plan.Dirs.size(), 2u);
  EXPECT_EQ(plan.Dirs[1].Dir, KeptTextsDir(PathOf("quillpost.ini")));
  ASSERT_EQ(plan.Dirs[1].Steps.size(), 1u);
  EXPECT_EQ(test::Named(plan.Dirs[1], plan.Dirs[1].Steps[0]),
            (test::TNamedStep{TStepKind::Place, ".quillpost-tmp.bullet2.txt", "bullet2.txt"}));
  const TDirPlan& dir = plan.Dirs.front();
  ASSERT_EQ(dir.Steps.size(), 1u);
  const test::TNamedStep step = test::Named(dir, dir.Steps[0]);
  EXPECT_EQ(step.To, "bullet2.ans");
  names.insert(step.From);
  EXPECT_EQ(Walk(dir, names).count(step.From), 0u);
}

// The kept texts' folder is one more directory of every plan, and a text is
// found by the count's letter-case rule: BULLET2.TXT is bulletin 2's text,
// and a deletion of 1 renumbers it as it does BULLET2.ANS; a rendering
// leaves the texts alone.
TEST_F(PlanTest, EveryPlanWalksTheKeptTextsByTheCountsRule) {
  WriteFile("bullet1.ans", "1");
  WriteFile("BULLET2.ANS", "2");
  WriteFile("quillpost-texts/bullet1.txt", "1");
  WriteFile("quillpost-texts/BULLET2.TXT", "2");
  WriteFile("quillpost-texts/bullet2.bak", "kept");
  const std::string ini = PathOf("quillpost.ini");
  const std::string texts = KeptTextsDir(ini);
  const auto textSteps = [&](const TPlan& plan) {
    std::vector<test::TNamedStep> steps;
    for (const TDirPlan& dir : plan.Dirs) {
      if (dir.Dir != texts) continue;
      for (const TStep& step : dir.Steps) steps.push_back(test::Named(dir, step));
    }
    return steps;
  };
  using S = test::TNamedStep;
  TStore store;
  const TThemeArr themes = Themes({".ans"});
  EXPECT_EQ(textSteps(DeletionPlan(store, themes, ini, 1, 2)),
            (std::vector<S>{{TStepKind::Remove, "bullet1.txt", ""},
                            {TStepKind::Rename, "BULLET2.TXT", "BULLET1.TXT"}}));
  EXPECT_EQ(textSteps(ReplacementPlan(store, themes, ini, 2)),
            (std::vector<S>{{TStepKind::Replace, ".quillpost-tmp.BULLET2.TXT", "BULLET2.TXT"}}));
  EXPECT_EQ(textSteps(CreationPlan(store, themes, ini, 3)),
            (std::vector<S>{{TStepKind::Place, ".quillpost-tmp.bullet3.txt", "bullet3.txt"}}));
  EXPECT_EQ(textSteps(MovePlan(store, themes, ini, 2, 1)),
            (std::vector<S>{{TStepKind::Rename, "BULLET2.TXT", ".quillpost-tmp.BULLET2.TXT"},
                            {TStepKind::Rename, ".quillpost-tmp.bullet2.moving",
                             ".quillpost-tmp.bullet1.moving"},
                            {TStepKind::Rename, "bullet1.txt", "bullet2.txt"},
                            {TStepKind::Rename, ".quillpost-tmp.BULLET2.TXT", "BULLET1.TXT"},
                            {TStepKind::Remove, ".quillpost-tmp.bullet1.moving", ""}}));
  EXPECT_EQ(textSteps(RenderingPlan(store, themes, ini, 2)), std::vector<S>{});
}

}  // namespace
}  // namespace quillpost
