// SPDX-License-Identifier: MIT

// The journal: it reads back exactly what was written, a journal that is not
// whole is told apart, and what new, delete and list do when one is there or
// cannot be looked at.
#include "store/journal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "base/error.h"
#include "commands/commands.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "store/texts.h"
#include "test_support.h"
#include "text/sha256.h"
#include "text/strings.h"

namespace quillpost {
namespace {

namespace hooks = platform::testing;

constexpr const char* kIni = "/bbs/quillpost.ini";

// Folders with every byte that could confuse a reader: blanks, line
// breaks, colons, digits; one below the ini's folder, one elsewhere.
TJournal Sample() {
  TPlan plan{TChangeKind::Deletion, 3, 0, {}};
  plan.Dirs.push_back(
      test::NamedDirPlan("/bbs/dark one/\r\n: 7:x/",
                         {{TStepKind::Remove, "BULLET3.BAK", ""},
                          {TStepKind::Rename, "bullet4.ans", "bullet3.ans"},
                          {TStepKind::Place, ".quillpost-tmp.bullet9.asc", "bullet9.asc"},
                          {TStepKind::Replace, ".quillpost-tmp.bullet2.ans", "bullet2.ans"}}));
  plan.Dirs.push_back(
      test::NamedDirPlan("C:\\bbs\\dark\\", {{TStepKind::Remove, "bullet3.c132.asc", ""}}));
  return TJournal{TBoard{kIni, platform::TFileIdentity{18446744073709551615u, 7}}, plan};
}

// A body as a journal's writer would sign it.
TByteArray Signed(const std::string& body) {
  std::string text = body + "sha256 " + Sha256Hex(StringToBytes(body)) + "\r\n";
  return StringToBytes(text);
}

// A plan of many steps (a deletion of the first of 999 bulletins is some
// 36,000) is written as it is encoded, in parts: the file holds the whole
// text, signed over all of it, and reads back as the plan.
class JournalFileTest : public test::ScratchDir {};

TEST_F(JournalFileTest, APlanOfManyPartsIsWrittenWhole) {
  TPlan plan{TChangeKind::Deletion, 1, 0, {}};
  for (const char* dir : {"/bbs/one/", "/bbs/two/"}) {
    TDirPlan& own = DirPlanOf(plan, dir);
    AddStep(own, TStepKind::Remove, "BULLET1.ANS");
    for (int k = 1; k < 999; ++k) {
      for (const char* tail : {".ans", ".C132.ANS", ".c160.ans", ".asc"}) {
        const TPlanName from = PlanNameOf(own, "bullet" + std::to_string(k + 1) + tail);
        AddStep(own, TStepKind::Rename, from, WithNumber(from, k));
      }
    }
  }
  const TBoard board{kIni, platform::TFileIdentity{2049, 7}};
  WriteJournal(PathOf("quillpost.journal"), board, plan);
  const std::string text = ReadFile("quillpost.journal");
  ASSERT_GT(text.size(), 4u * 64 * 1024);
  EXPECT_EQ(StringToBytes(text), EncodeJournal(board, plan));
  const std::size_t body = text.size() - 73;
  EXPECT_EQ(text.substr(body), "sha256 " + Sha256Hex(StringToBytes(text.substr(0, body))) + "\r\n");
  EXPECT_NE(text.find("rename 16:bullet9.C132.ANS 16:bullet8.C132.ANS\r\n"), std::string::npos);
  const std::optional<TJournal> read = DecodeJournal(StringToBytes(text), kIni);
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->Plan.Dirs.size(), 2u);
  EXPECT_EQ(read->Plan.Dirs[1].Steps.size(), 1u + 998u * 4u);
  EXPECT_EQ(test::Named(read->Plan.Dirs[1], read->Plan.Dirs[1].Steps.back()),
            (test::TNamedStep{TStepKind::Rename, "bullet999.asc", "bullet998.asc"}));
}

// Rendering every bulletin of a board of many themes again names every
// file of the board: its journal is larger than a bulletin file may be,
// and the next run must still read it to finish the change.
TEST_F(JournalFileTest, AJournalOfEveryFileOfManyThemesIsReadBack) {
  TPlan plan{TChangeKind::Rendering, 999, 0, {}};
  const char* tails[] = {".ans", ".c132.ans", ".c160.ans", ".asc", ".c132.asc", ".c160.asc"};
  for (int theme = 1; theme <= 12; ++theme) {
    for (const char* tail : tails) {
      TDirPlan& own = DirPlanOf(plan, "/bbs/theme" + std::to_string(theme) + "/" + tail + "/");
      for (int n = 1; n <= 999; ++n) {
        const std::string name = "bullet" + std::to_string(n) + tail;
        AddStep(own, TStepKind::Replace, ".quillpost-tmp." + name, name);
      }
    }
  }
  const std::string journal = PathOf("quillpost.journal");
  WriteJournal(journal, TBoard{kIni, std::nullopt}, plan);
  ASSERT_GT(ReadFile("quillpost.journal").size(), 4u * 1024 * 1024);
  const std::optional<TJournal> read = ReadJournal(journal, kIni);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->Plan.Dirs.size(), 72u);
  EXPECT_EQ(read->Plan.Dirs.back().Steps.size(), 999u);
}

TEST(Journal, ReadsBackWhatWasWritten) {
  const TByteArray bytes = EncodeJournal(Sample());
  const std::optional<TJournal> read = DecodeJournal(bytes, kIni);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(EncodeJournal(*read), bytes);
  EXPECT_EQ(read->Plan.Number, 3);
  EXPECT_EQ(read->Plan.Dirs[0].Dir, Sample().Plan.Dirs[0].Dir);
  EXPECT_EQ(test::Named(read->Plan.Dirs[0], read->Plan.Dirs[0].Steps[2]).To, "bullet9.asc");
  ASSERT_TRUE(read->Board.Folder.has_value());
  EXPECT_EQ(read->Board.Folder->Volume, 18446744073709551615u);
}

// A folder below the ini's is recorded relative to it: a board moved as a
// whole finds its own folders, a folder outside stays where it was.
TEST(Journal, FoldersBelowTheIniMoveWithTheBoard) {
  const std::string text = test::ToString(EncodeJournal(Sample()));
  EXPECT_NE(text.find("dir here 17:dark one/\r\n: 7:x/\r\n"), std::string::npos) << text;
  const std::optional<TJournal> moved =
      DecodeJournal(EncodeJournal(Sample()), "/srv/b/quillpost.ini");
  ASSERT_TRUE(moved.has_value());
  EXPECT_EQ(moved->Plan.Dirs[0].Dir, "/srv/b/dark one/\r\n: 7:x/");
  EXPECT_EQ(moved->Plan.Dirs[1].Dir, "C:\\bbs\\dark\\");
}

// The kept texts' folder, beside quillpost.ini with the folder's own
// delimiter, is one of the board's folders to the journal: recorded
// relative to the ini's, its names of bulletin form, and found again where
// the board has moved.
TEST(Journal, TheFolderOfKeptTextsMovesWithTheBoard) {
  EXPECT_EQ(KeptTextsDir(kIni), "/bbs/quillpost-texts/");
  EXPECT_EQ(KeptTextPath(kIni, 12), "/bbs/quillpost-texts/bullet12.txt");
  EXPECT_EQ(KeptTextsDir("C:\\bbs\\quillpost.ini"), "C:\\bbs\\quillpost-texts\\");
  TPlan plan{TChangeKind::Creation, 5, 0, {}};
  AddStep(DirPlanOf(plan, KeptTextsDir(kIni)), TStepKind::Place, ".quillpost-tmp.bullet5.txt",
          "bullet5.txt");
  const TByteArray bytes = EncodeJournal(TBoard{kIni, std::nullopt}, plan);
  EXPECT_NE(test::ToString(bytes).find("dir here 16:quillpost-texts/\r\n"
                                       "place 26:.quillpost-tmp.bullet5.txt 11:bullet5.txt\r\n"),
            std::string::npos);
  const std::optional<TJournal> moved = DecodeJournal(bytes, "/srv/b/quillpost.ini");
  ASSERT_TRUE(moved.has_value());
  EXPECT_EQ(moved->Plan.Dirs[0].Dir, KeptTextsDir("/srv/b/quillpost.ini"));
}

// Cut short anywhere, or any byte changed, it is no journal.
TEST(Journal, AJournalThatIsNotWholeIsNone) {
  const TByteArray whole = EncodeJournal(Sample());
  for (std::size_t size = 0; size < whole.size(); ++size) {
    EXPECT_FALSE(DecodeJournal(
        TByteArray(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)), kIni))
        << size;
  }
  for (std::size_t at = 0; at < whole.size(); ++at) {
    TByteArray changed = whole;
    changed[at] ^= 0x20;
    EXPECT_FALSE(DecodeJournal(changed, kIni)) << at;
  }
}

// Signed as a journal is, but no plan quillpost makes: nothing outside the
// board's names and numbers is ever touched on its word.
TEST(Journal, ACraftedJournalIsNone) {
  const std::string head = "quillpost-journal 2\r\nboard 18:/bbs/quillpost.ini\r\n";
  const std::string change = "change deletion 3 0\r\n";
  const std::string dir = "dir here 5:text/\r\n";
  const char* bodies[] = {
      "remove 21:../victim/bullet3.ans\r\n",
      "remove 13:quillpost.ini\r\n",
      "rename 11:bullet4.ans 10:victim.txt\r\n",
      "remove 11:bullet0.ans\r\n",
      "remove 14:bullet1000.ans\r\n",
  };
  for (const char* body : bodies)
    EXPECT_FALSE(DecodeJournal(Signed(head + change + dir + body), kIni)) << body;
  EXPECT_FALSE(DecodeJournal(Signed(head + change + "dir here 10:../victim/\r\n"), kIni));
  EXPECT_FALSE(DecodeJournal(Signed(head + "change deletion 0 0\r\n"), kIni));
  EXPECT_FALSE(DecodeJournal(Signed(head + "change deletion 1000 0\r\n"), kIni));
  EXPECT_FALSE(DecodeJournal(Signed(head + "change deletion 2147483647 0\r\n"), kIni));
  EXPECT_FALSE(DecodeJournal(Signed("quillpost-journal 1\r\ndeletion 3 2147483647\r\n"), kIni));
  EXPECT_FALSE(DecodeJournal(Signed("quillpost-journal 1\r\ndeletion 0 12\r\n"), kIni));
  EXPECT_FALSE(DecodeJournal(Signed("quillpost-journal 1\r\ndeletion 3 12\r\ntheme 1:T\r\n"
                                    "entries 6:/bbs/ 20:../victim/bullet3.ans\r\n"),
                             kIni));
  EXPECT_TRUE(DecodeJournal(Signed(head + change + dir + "remove 11:bullet3.ans\r\n"), kIni));
}

// An index screen's step is the one name without a number a journal may
// hold: its prepared file put in place under its own name, a display
// file's name that no bulletin has. Nothing else of that kind is touched.
TEST(Journal, IndexScreenStepsAndNoOtherNamesWithoutNumber) {
  const std::string head = "quillpost-journal 2\r\nboard 18:/bbs/quillpost.ini\r\n";
  const std::string dir = "dir here 5:menu/\r\n";
  const std::string index = head + "change index 0 0\r\n" + dir;
  const std::optional<TJournal> read =
      DecodeJournal(Signed(index + "replace 28:.quillpost-tmp.bulletins.ans 13:bulletins.ans\r\n" +
                           "place 23:.quillpost-tmp.Menu.asc 8:Menu.asc\r\n"),
                    kIni);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->Plan.Kind, TChangeKind::Index);
  EXPECT_EQ(test::Named(read->Plan.Dirs[0], read->Plan.Dirs[0].Steps[1]).To, "Menu.asc");
  const char* bodies[] = {
      "remove 13:bulletins.ans\r\n",
      "rename 28:.quillpost-tmp.bulletins.ans 13:bulletins.ans\r\n",
      "replace 28:.quillpost-tmp.bulletins.ans 13:bulletins.asc\r\n",
      "replace 28:.quillpost-tmp.bulletins.txt 13:bulletins.txt\r\n",
      "replace 28:.quillpost-tmp.quillpost.ini 13:quillpost.ini\r\n",
      "replace 33:.quillpost-tmp.../x/bulletins.ans 18:../x/bulletins.ans\r\n",
      "replace 11:bullet3.ans 13:bulletins.ans\r\n",
  };
  for (const char* body : bodies) EXPECT_FALSE(DecodeJournal(Signed(index + body), kIni)) << body;
  // Number 0 stands only for the index screens, which are about no bulletin.
  EXPECT_FALSE(DecodeJournal(Signed(head + "change creation 0 0\r\n"), kIni));
}

// The journal 0.3.0 left: a deletion becomes the steps 0.3.0 made, in its
// order (a theme's removals, then number by number, variant by variant,
// past the numbers a variant lacked); a creation, whose files were not
// prepared, is taken back.
TEST(Journal, AJournalOf030IsItsPlan) {
  const std::optional<TJournal> deletion =
      DecodeJournal(Signed("quillpost-journal 1\r\ndeletion 2 4\r\ntheme 1:T\r\n"
                           "variant 5:/bbs/ 4:.ans\r\nvariant 5:/bbs/ 4:.asc 3\r\n"
                           "entries 5:/bbs/ 11:bullet2.ans 11:bullet2.bak\r\n"),
                    kIni);
  ASSERT_TRUE(deletion.has_value());
  EXPECT_TRUE(deletion->Board.IniPath.empty());
  ASSERT_EQ(deletion->Plan.Dirs.size(), 1u);
  const std::vector<TStep>& steps = deletion->Plan.Dirs[0].Steps;
  const std::vector<std::string> expected = {"-bullet2.ans", "-bullet2.bak",
                                             "bullet3.ans>bullet2.ans", "bullet4.ans>bullet3.ans",
                                             "bullet4.asc>bullet3.asc"};
  std::vector<std::string> made;
  for (const TStep& step : steps) {
    const test::TNamedStep named = test::Named(deletion->Plan.Dirs[0], step);
    made.push_back(step.Kind == TStepKind::Remove ? "-" + named.From : named.From + ">" + named.To);
  }
  EXPECT_EQ(made, expected);

  const std::optional<TJournal> creation = DecodeJournal(
      Signed("quillpost-journal 1\r\ncreation 5 4\r\ntheme 1:T\r\nvariant 5:/bbs/ 4:.ans\r\n"),
      kIni);
  ASSERT_TRUE(creation.has_value());
  EXPECT_EQ(creation->Plan.Kind, TChangeKind::TakeBack);
  ASSERT_EQ(creation->Plan.Dirs.size(), 1u);
  EXPECT_EQ(creation->Plan.Dirs[0].Steps.size(), 2u);
  EXPECT_EQ(test::Named(creation->Plan.Dirs[0], creation->Plan.Dirs[0].Steps[1]).From,
            ".quillpost-tmp.bullet5.ans");
}

class JournalRemovalTest : public test::ScratchDir {};

// A journal that is gone is as good as removed; one that cannot be removed
// stops the run with the system's reason.
TEST_F(JournalRemovalTest, AFailedRemovalSaysWhy) {
  EXPECT_EQ(test::ErrorOf([this] { RemoveJournalDurably(PathOf("quillpost.journal")); }), "");
  std::filesystem::create_directories(root_ / "quillpost.journal");
  const std::string error =
      test::ErrorOf([this] { RemoveJournalDurably(PathOf("quillpost.journal")); });
  const std::string start = "Cannot delete " + PathOf("quillpost.journal") + ": ";
  EXPECT_EQ(error.rfind(start, 0), 0u) << error;
  EXPECT_GT(error.size(), start.size() + 1) << error;
  EXPECT_EQ(error.back(), '.') << error;
}

class JournalCommandTest : public test::ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    std::string ini = "[Default]\r\n";
    const char* tails[] = {".ans", ".c132.ans", ".c160.ans", ".asc"};
    const char* keys[] = {"BlankFile", "BlankFileC132", "BlankFileC160", "BlankFileAsc"};
    const char* coords[] = {"", "C132", "C160", "Asc"};
    for (int v = 0; v < 4; ++v) {
      WriteFile(std::string("bullet.blank") + tails[v], "+\r\n|\r\n+\r\n");
      WriteFile(std::string("bullet1") + tails[v], "+\r\n Hello\r\n+\r\n");
      ini += std::string(keys[v]) + "=bullet.blank" + tails[v] + "\r\nCoord1" + coords[v] +
             "=1,2\r\nCoord2" + coords[v] + "=70,2\r\n";
    }
    WriteFile("quillpost.ini", ini);
    WriteFile("text.txt", "News\r\n");
    hooks::SetExecutablePath(PathOf("quillpost"));
  }

  std::string Out(const std::function<void()>& command, const std::string& input = "") {
    hooks::CaptureConsole(input);
    error_ = test::ErrorOf(command);
    return hooks::CapturedOut();
  }

  std::string error_;
};

// A journal gets its name only whole, so a damaged one was damaged later,
// perhaps with its change half made: it stays, new and delete stop before
// they change anything, and list says so.
TEST_F(JournalCommandTest, ADamagedJournalIsKeptAndStopsTheChangingRuns) {
  WriteFile("quillpost.journal", "quillpost-journal 2\r\nboard 1:x\r\n");
  const auto before = Tree();
  const std::string journal = PathOf("quillpost.journal");
  EXPECT_EQ(Out([this] { CommandNew(PathOf("text.txt")); }), "");
  EXPECT_EQ(error_, "The journal " + journal +
                        " is damaged; a change of the bulletins may be half made. Put the themes "
                        "in step by hand, then remove the journal.");
  Out([] { CommandDelete(); }, "1\nj\n");
  EXPECT_EQ(error_.rfind("The journal " + journal + " is damaged", 0), 0u) << error_;
  EXPECT_EQ(Tree(), before);
  EXPECT_EQ(Out([] { CommandList(); }),
            "Default:\r\n  1: Hello\r\nquillpost: the journal " + journal +
                " is damaged; every changing command stops until the themes are put in step by "
                "hand and it is removed.\r\n");
}

// A creation cut short after its journal is finished from its prepared
// files, before the command's own work; list tells that it waits.
TEST_F(JournalCommandTest, AnInterruptedCreationIsFinished) {
  const char* tails[] = {".ans", ".c132.ans", ".c160.ans", ".asc"};
  for (const char* tail : tails) WriteFile(std::string(".quillpost-tmp.bullet2") + tail, "two");
  WriteFile("bullet2.ans", "two");  // the first one was put in place
  std::filesystem::remove(root_ / ".quillpost-tmp.bullet2.ans");
  TPlan plan{TChangeKind::Creation, 2, 0, {{Dir(), {}, {}}}};
  for (const char* tail : tails) {
    const std::string name = std::string("bullet2") + tail;
    AddStep(plan.Dirs[0], TStepKind::Place, ".quillpost-tmp." + name, name);
  }
  WriteJournal(PathOf("quillpost.journal"), BoardOf(PathOf("quillpost.ini")), plan);

  EXPECT_EQ(Out([] { CommandList(); }),
            "Default:\r\n  1: Hello\r\n  2: (no title)\r\n"
            "quillpost: an interrupted creation of bulletin 2 is not finished; the next changing "
            "command finishes it.\r\n");
  EXPECT_EQ(Out([] { CommandDelete(); }, "1\nn\n")
                .rfind("quillpost: finishing the interrupted creation of bulletin 2.\r\n"
                       "quillpost: bulletin 2 created in every theme.\r\n"
                       "quillpost: existing bulletins:\r\n",
                       0),
            0u);
  EXPECT_EQ(error_, "");
  for (const char* tail : tails) {
    EXPECT_EQ(ReadFile(std::string("bullet2") + tail), "two") << tail;
    EXPECT_FALSE(Exists(std::string(".quillpost-tmp.bullet2") + tail)) << tail;
  }
  EXPECT_FALSE(Exists("quillpost.journal"));
}

// 0.3.0 wrote a creation's files without preparing them: its journal is
// taken back, the temporary files too.
TEST_F(JournalCommandTest, AnInterruptedCreationOf030IsTakenBack) {
  WriteFile("bullet2.ans", "half");
  WriteFile(".quillpost-tmp.bullet2.c132.ans", "ha");
  std::string body = "quillpost-journal 1\r\ncreation 2 1\r\ntheme 7:Default\r\n";
  for (const char* tail : {".ans", ".c132.ans", ".c160.ans", ".asc"}) {
    const std::string dir = Dir();
    body += "variant " + std::to_string(dir.size()) + ":" + dir + " " +
            std::to_string(std::strlen(tail)) + ":" + tail + "\r\n";
  }
  const TByteArray bytes = Signed(body);
  WriteFile("quillpost.journal", test::ToString(bytes));
  EXPECT_EQ(Out([] { CommandDelete(); }, "1\nn\n")
                .rfind("quillpost: taking back the interrupted creation of bulletin 2.\r\n"
                       "quillpost: bulletin 2 was not created; its files were removed.\r\n"
                       "quillpost: existing bulletins:\r\n",
                       0),
            0u);
  EXPECT_EQ(error_, "");
  EXPECT_FALSE(Exists("bullet2.ans"));
  EXPECT_FALSE(Exists(".quillpost-tmp.bullet2.c132.ans"));
  EXPECT_FALSE(Exists("quillpost.journal"));
}

// Only the journal's removal fails, once every step is made: the change is
// done and said so before the error, and the next run, a delete cancelled
// at its question, finds every step made, keeps the change and removes the
// journal.
TEST_F(JournalCommandTest, AChangeWhoseJournalCannotBeRemovedIsDone) {
  const char* tails[] = {".ans", ".c132.ans", ".c160.ans", ".asc"};
  struct TCase {
    const char* Name;
    std::function<void()> Command;
    std::string Input;
    std::string Done;      // the last line of the run, before the error
    std::string Finished;  // the next run's lines before its own
    const char* Expected;  // bullet1 and bullet2 of every variant afterwards
    const char* Second;    // "" when there is no bulletin 2
    int Removal;           // which removal of the run is the journal's: after
                           // the six staged names cleared (the four files,
                           // the kept text and the journal's own), or the
                           // journal's staged name and the four files of the
                           // deleted bulletin
  };
  const TCase cases[] = {
      {"new", [this] { CommandNew(PathOf("text.txt")); }, "",
       "quillpost: bulletin 2 created in every theme.\r\n",
       "quillpost: finishing the interrupted creation of bulletin 2.\r\n"
       "quillpost: bulletin 2 created in every theme.\r\n",
       "+\r\n Hello\r\n+\r\n", "News", 7},
      {"delete", [] { CommandDelete(); }, "1\nj\n", "quillpost: bulletin 1 deleted.\r\n",
       "quillpost: finishing the interrupted deletion of bulletin 1.\r\n"
       "quillpost: bulletin 1 deleted in every theme; the bulletins above it renumbered.\r\n",
       "+\r\n Two\r\n+\r\n", "", 6},
  };
  const std::string journal = PathOf("quillpost.journal");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    hooks::Reset();
    hooks::SetExecutablePath(PathOf("quillpost"));
    for (const char* tail : tails) {
      WriteFile(std::string("bullet1") + tail, "+\r\n Hello\r\n+\r\n");
      WriteFile(std::string("bullet2") + tail, "+\r\n Two\r\n+\r\n");
      // Bulletin 2 is what new makes.
      if (*c.Second != '\0') std::filesystem::remove(root_ / ("bullet2" + std::string(tail)));
    }
    hooks::FailNthCall(hooks::TOperation::Remove, c.Removal);
    const std::string out = Out(c.Command, c.Input);
    EXPECT_EQ(error_,
              "Cannot delete " + journal + ": " + std::string(hooks::kInjectedReason) + ".");
    ASSERT_GE(out.size(), c.Done.size()) << out;
    EXPECT_EQ(out.substr(out.size() - c.Done.size()), c.Done) << out;
    EXPECT_TRUE(Exists("quillpost.journal"));

    hooks::FailNthCall(hooks::TOperation::Remove, 0);
    const std::string next = Out([] { CommandDelete(); }, "1\nn\n");
    EXPECT_EQ(error_, "");
    EXPECT_EQ(next.rfind(c.Finished + "quillpost: existing bulletins:\r\n", 0), 0u) << next;
    EXPECT_EQ(next.substr(next.size() - 23), "quillpost: cancelled.\r\n") << next;
    for (const char* tail : tails) {
      EXPECT_EQ(ReadFile(std::string("bullet1") + tail), c.Expected) << tail;
      if (*c.Second == '\0') {
        EXPECT_FALSE(Exists(std::string("bullet2") + tail)) << tail;
      } else {
        EXPECT_NE(ReadFile(std::string("bullet2") + tail).find(c.Second), std::string::npos)
            << tail;
      }
    }
    EXPECT_FALSE(Exists("quillpost.journal"));
  }
}

// While another run holds the run lock, new and delete stop before they
// read a bulletin; list is not kept out.
TEST_F(JournalCommandTest, ASecondChangingRunIsRefused) {
  const std::string ini = PathOf("quillpost.ini");
  const platform::TLockStatus other =
      platform::LockFile(ini, platform::TLockKind::Run, platform::TLockMode::Exclusive, false);
  ASSERT_TRUE(other.IsHeld());
  const std::string refusal =
      "Another quillpost run is changing the bulletins; try again when it has finished.";
  EXPECT_EQ(Out([this] { CommandNew(PathOf("text.txt")); }), "");
  EXPECT_EQ(error_, refusal);
  EXPECT_EQ(Out([] { CommandDelete(); }, "1\nj\n"), "");
  EXPECT_EQ(error_, refusal);
  EXPECT_EQ(hooks::Counters().ListDirectory, 0);
  EXPECT_EQ(Out([] { CommandList(); }), "Default:\r\n  1: Hello\r\n");
  platform::UnlockFile(other.Lock);
  Out([this] { CommandNew(PathOf("text.txt")); });
  EXPECT_EQ(error_, "");
  EXPECT_TRUE(Exists("bullet2.ans"));
}

// The run kept out names the holder by the word in the lock file, but only
// a word that quillpost writes there: the file is anyone's to write.
TEST_F(JournalCommandTest, TheRefusalNamesTheHolderOnlyByItsOwnWords) {
  const platform::TLockStatus other = platform::LockFile(
      PathOf("quillpost.ini"), platform::TLockKind::Run, platform::TLockMode::Exclusive, false);
  ASSERT_TRUE(other.IsHeld());
  const struct {
    const char* Note;
    const char* Named;
  } cases[] = {
      {"delete, waiting for an answer", " (delete, waiting for an answer)"},
      {"rerender", " (rerender)"},
      {"", ""},
      {"delete\x1b[2J", ""},
      {"list", ""},
      {"new, waiting", ""},
  };
  for (const auto& c : cases) {
    platform::SetLockNote(other.Lock, c.Note);
    Out([this] { CommandNew(PathOf("text.txt")); });
    EXPECT_EQ(error_, std::string("Another quillpost run is changing the bulletins") + c.Named +
                          "; try again when it has finished.")
        << c.Note;
  }
  platform::UnlockFile(other.Lock);
  EXPECT_FALSE(Exists("bullet2.ans"));
}

// A file system without locks keeps nobody out: a changing run says so in
// one line before anything else, and goes on.
TEST_F(JournalCommandTest, AFileSystemWithoutLocksIsSaidAtTheStart) {
  hooks::PretendLocksUnsupported(true);
  const std::string out = Out([this] { CommandNew(PathOf("text.txt")); });
  EXPECT_EQ(error_, "");
  EXPECT_EQ(out.rfind("quillpost: " + PathOf("quillpost.ini") +
                          " cannot be locked on this file system; nothing keeps another run from "
                          "changing the bulletins at the same time.\r\n"
                          "quillpost: creating bulletin number 2 for 1 theme(s)\r\n",
                      0),
            0u)
      << out;
  EXPECT_EQ(out.find("cannot be locked", out.find("\r\n")), std::string::npos) << out;
  EXPECT_TRUE(Exists("bullet2.ans"));
  EXPECT_EQ(Out([] { CommandList(); }).find("cannot be locked"), std::string::npos);
}

// An editor that saves quillpost.ini as a new file renamed over the old one
// does not free the run lock: a second run stays refused while the first
// waits at its question.
TEST_F(JournalCommandTest, TheRunLockOutlivesAnIniSavedAnew) {
  const platform::TLockStatus waiting = platform::LockFile(
      PathOf("quillpost.ini"), platform::TLockKind::Run, platform::TLockMode::Exclusive, false);
  ASSERT_TRUE(waiting.IsHeld());
  const std::string ini = ReadFile("quillpost.ini");
  WriteFile("quillpost.ini.new", ini);
  std::filesystem::rename(root_ / "quillpost.ini.new", root_ / "quillpost.ini");
  Out([this] { CommandNew(PathOf("text.txt")); });
  EXPECT_EQ(error_,
            "Another quillpost run is changing the bulletins; try again when it has finished.");
  EXPECT_FALSE(Exists("bullet2.ans"));
  platform::UnlockFile(waiting.Lock);
}

#ifndef _WIN32
// quillpost.ini reached through a link from another folder is the same
// board: the run lock and the journal are those of the ini the link leads
// to, whichever folder the program starts from.
TEST_F(JournalCommandTest, TheIniThroughALinkIsTheSameBoard) {
  std::filesystem::create_directories(root_ / "other");
  std::filesystem::create_symlink("../quillpost.ini", root_ / "other" / "quillpost.ini");
  // The templates, relative to the folder the ini is reached from, too.
  for (const char* tail : {".ans", ".c132.ans", ".c160.ans", ".asc"}) {
    const std::string blank = std::string("bullet.blank") + tail;
    std::filesystem::create_symlink("../" + blank, root_ / "other" / blank);
  }
  const platform::TLockStatus other = platform::LockFile(
      PathOf("quillpost.ini"), platform::TLockKind::Run, platform::TLockMode::Exclusive, false);
  ASSERT_TRUE(other.IsHeld());
  hooks::SetExecutablePath(PathOf("other/quillpost"));
  Out([this] { CommandNew(PathOf("text.txt")); });
  EXPECT_EQ(error_,
            "Another quillpost run is changing the bulletins; try again when it has finished.");
  platform::UnlockFile(other.Lock);

  // The folder of the templates as the ini reached through the link gives
  // it: a journal names only the board's own folders.
  TPlan plan{TChangeKind::Deletion, 1, 0, {{PathOf("other/"), {}, {}}}};
  WriteJournal(PathOf("quillpost.journal"), BoardOf(PathOf("quillpost.ini")), plan);
  hooks::SetExecutablePath(PathOf("other/quillpost"));
  EXPECT_NE(Out([] { CommandList(); }).find("an interrupted deletion of bulletin 1"),
            std::string::npos);
  EXPECT_EQ(Out([this] {
              CommandNew(PathOf("text.txt"));
            }).rfind("quillpost: finishing the interrupted deletion of bulletin 1.\r\n", 0),
            0u);
  EXPECT_FALSE(Exists("quillpost.journal"));
  EXPECT_FALSE(Exists("other/quillpost.journal"));
}

// A journal that cannot be looked at (here a link to itself) may describe a
// change half made: no command takes it for none. new and delete stop
// before they change anything; list has shown the bulletins when it stops.
TEST_F(JournalCommandTest, AJournalThatCannotBeLookedAtStopsTheRun) {
  std::filesystem::create_symlink("quillpost.journal", root_ / "quillpost.journal");
  const std::string line =
      "Unable to open file \"" + PathOf("quillpost.journal") + "\": " + std::strerror(ELOOP);
  struct TCase {
    const char* Name;
    std::function<void()> Command;
    std::string Out;
  };
  const TCase cases[] = {
      {"new", [this] { CommandNew(PathOf("text.txt")); }, ""},
      {"delete", [] { CommandDelete(); }, ""},
      {"list", [] { CommandList(); }, "Default:\r\n  1: Hello\r\n"},
  };
  const auto before = Tree();
  for (const TCase& c : cases) {
    EXPECT_EQ(Out(c.Command, "1\nj\n"), c.Out) << c.Name;
    EXPECT_EQ(error_, line) << c.Name;
    EXPECT_EQ(Tree(), before) << c.Name;
  }
}
#endif

}  // namespace
}  // namespace quillpost
