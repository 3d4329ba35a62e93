// SPDX-License-Identifier: MIT

// How far a directory got along its plan, read off the names it holds:
// every point of a deletion, a rename found halfway, and the plans whose
// points the names cannot tell apart.
#include "store/plan.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "store/execute.h"
#include "test_support.h"

namespace quillpost {
namespace {

std::vector<platform::TDirEntry> Entries(const std::vector<std::string>& names) {
  std::vector<platform::TDirEntry> entries;
  for (const std::string& name : names) entries.push_back({name, false, true});
  return entries;
}

// Deleting bulletin 2 of 4 in one directory, with a stray bullet2.bak.
const TDirPlan kDeletion =
    test::NamedDirPlan("/bbs/", {{TStepKind::Remove, "bullet2.ans", ""},
                                 {TStepKind::Remove, "bullet2.bak", ""},
                                 {TStepKind::Rename, "bullet3.ans", "bullet2.ans"},
                                 {TStepKind::Rename, "bullet4.ans", "bullet3.ans"}});

// A step holds its names as a shape of the directory and a number: each
// name reads back as given, its spelling kept, and another number changes
// only the digits. Names of one spelling share a shape.
TEST(PlanNames, ReadBackAsGivenAndTakeAnotherNumber) {
  const struct {
    const char* Name;
    const char* Renumbered;  // with the number 4; "" for a name without one
  } cases[] = {
      {"bullet5.ans", "bullet4.ans"},
      {"BULLET12.C132.ANS", "BULLET4.C132.ANS"},
      {"Bullet999", "Bullet4"},
      {".quillpost-tmp.bullet7.asc", ".quillpost-tmp.bullet4.asc"},
      {".quillpost-tmp.bullet3.moving", ".quillpost-tmp.bullet4.moving"},
      {"bullet0.ans", ""},
      {"bullet05.ans", ""},
      {"notes.txt", ""},
  };
  TDirPlan dir{"/bbs/", {}, {}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TPlanName name = PlanNameOf(dir, c.Name);
    EXPECT_EQ(NameText(dir, name), c.Name);
    if (*c.Renumbered == '\0') {
      EXPECT_EQ(name.Number, 0);
    } else {
      EXPECT_EQ(NameText(dir, WithNumber(name, 4)), c.Renumbered);
    }
  }
  const std::size_t shapes = dir.Shapes.size();
  EXPECT_EQ(PlanNameOf(dir, "bullet998.ans").Shape, PlanNameOf(dir, "bullet5.ans").Shape);
  EXPECT_NE(PlanNameOf(dir, "bullet5.ANS").Shape, PlanNameOf(dir, "bullet5.ans").Shape);
  EXPECT_EQ(dir.Shapes.size(), shapes + 1);
}

struct TCase {
  const char* What;
  std::vector<std::string> Names;
  std::pair<std::string, std::string> Linked;  // one file under both names
  std::optional<std::size_t> Done;             // no value: no point matches
  bool Halfway = false;
  const char* Directory = nullptr;  // an entry of a plan's name that is a directory
};

TEST(PlanProgress, EveryPointOfADeletionIsFound) {
  const TCase cases[] = {
      {"not begun", {"bullet2.ans", "bullet2.bak", "bullet3.ans", "bullet4.ans"}, {}, 0},
      {"a removal made", {"bullet2.bak", "bullet3.ans", "bullet4.ans"}, {}, 0},
      {"a removal whose name lingers", {"bullet2.ans", "bullet3.ans", "bullet4.ans"}, {}, 0},
      {"the removals made", {"bullet3.ans", "bullet4.ans"}, {}, 0},
      {"one rename made", {"bullet2.ans", "bullet4.ans"}, {}, 3},
      {"every step made", {"bullet2.ans", "bullet3.ans", "bullet12.ans", "bullet3.txt"}, {}, 4},
      {"the first rename halfway",
       {"bullet2.ans", "bullet3.ans", "bullet4.ans"},
       {"bullet3.ans", "bullet2.ans"},
       2,
       true},
      // The same names as before the first step: only the one file under
      // two names tells it is the last rename halfway.
      {"the last rename halfway",
       {"bullet2.ans", "bullet3.ans", "bullet4.ans"},
       {"bullet4.ans", "bullet3.ans"},
       3,
       true},
      {"a renamed file gone", {"bullet4.ans"}, {}, std::nullopt},
      {"a file of the plan is a directory now",
       {"bullet2.ans", "bullet3.ans"},
       {},
       4,
       false,
       "bullet4.ans"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<platform::TDirEntry> entries = Entries(c.Names);
    if (c.Directory != nullptr) entries.push_back({c.Directory, true, false});
    const auto sameFile = [&](const std::string& a, const std::string& b) {
      return std::set<std::string>{a, b} == std::set<std::string>{c.Linked.first, c.Linked.second};
    };
    const std::optional<TDirProgress> progress = ProgressOf(kDeletion, entries, sameFile);
    ASSERT_EQ(progress.has_value(), c.Done.has_value());
    if (!progress) continue;
    EXPECT_EQ(progress->Done, *c.Done);
    EXPECT_EQ(progress->Halfway, c.Halfway);
  }
}

// A rotation through a free name begins and ends with the same names: the
// executor refuses to guess. Prepared first under the free name, the moved
// bulletin makes every point one of its own.
TEST(PlanProgress, PointsTheNamesCannotTellApartAreNoneOfThem) {
  const auto never = [](const std::string&, const std::string&) { return false; };
  const TDirPlan rotation = test::NamedDirPlan(
      "/bbs/", {{TStepKind::Rename, "bullet1.ans", ".quillpost-tmp.bullet3.ans"},
                {TStepKind::Rename, "bullet2.ans", "bullet1.ans"},
                {TStepKind::Rename, "bullet3.ans", "bullet2.ans"},
                {TStepKind::Rename, ".quillpost-tmp.bullet3.ans", "bullet3.ans"}});
  const auto names = Entries({"bullet1.ans", "bullet2.ans", "bullet3.ans"});
  EXPECT_FALSE(ProgressOf(rotation, names, never).has_value());

  const TDirPlan move = test::NamedDirPlan(
      "/bbs/", {{TStepKind::Remove, "bullet1.ans", ""},
                {TStepKind::Rename, "bullet2.ans", "bullet1.ans"},
                {TStepKind::Rename, "bullet3.ans", "bullet2.ans"},
                {TStepKind::Place, ".quillpost-tmp.bullet3.ans", "bullet3.ans"}});
  const std::optional<TDirProgress> begun = ProgressOf(
      move, Entries({".quillpost-tmp.bullet3.ans", "bullet1.ans", "bullet2.ans", "bullet3.ans"}),
      never);
  ASSERT_TRUE(begun.has_value());
  EXPECT_EQ(begun->Done, 0u);
  const std::optional<TDirProgress> done = ProgressOf(move, names, never);
  ASSERT_TRUE(done.has_value());
  EXPECT_EQ(done->Done, 4u);
}

}  // namespace
}  // namespace quillpost
