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
#include "test_support.h"

namespace quillpost {
namespace {

namespace hooks = platform::testing;

// Names with every byte that could confuse a reader: blanks, line breaks,
// colons, digits, the field separator itself.
TJournal Sample() {
  TJournal journal{TJournalKind::Deletion, 3, 12, {}};
  journal.Themes.push_back(
      TJournalTheme{"Dark \r\n: 7:x",
                    {{"/bbs/dark one/", ".ans", {5, 9}}, {"C:\\bbs\\dark\\", ".c132.asc", {}}},
                    {{"/bbs/dark one/", {"bullet3.ans", "BULLET3.BAK", "bullet3 12:x\r\n"}}}});
  journal.Themes.push_back(TJournalTheme{"", {{"", "", {}}}, {}});
  return journal;
}

void ExpectSame(const TJournal& a, const TJournal& b) {
  EXPECT_EQ(EncodeJournal(a), EncodeJournal(b));
  ASSERT_EQ(a.Themes.size(), b.Themes.size());
  EXPECT_EQ(a.Themes[0].Name, b.Themes[0].Name);
  EXPECT_EQ(a.Themes[0].Doomed[0].Names, b.Themes[0].Doomed[0].Names);
  EXPECT_EQ(a.Themes[0].Variants[0].Lacking, b.Themes[0].Variants[0].Lacking);
}

TEST(Journal, ReadsBackWhatWasWritten) {
  const std::optional<TJournal> read = DecodeJournal(EncodeJournal(Sample()));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->Kind, TJournalKind::Deletion);
  EXPECT_EQ(read->Number, 3);
  EXPECT_EQ(read->Count, 12);
  ExpectSame(*read, Sample());
}

// Cut short anywhere, or any byte changed, it is no journal.
TEST(Journal, AJournalThatIsNotWholeIsNone) {
  const TByteArray whole = EncodeJournal(Sample());
  for (std::size_t size = 0; size < whole.size(); ++size) {
    EXPECT_FALSE(
        DecodeJournal(TByteArray(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size))))
        << size;
  }
  for (std::size_t at = 0; at < whole.size(); ++at) {
    TByteArray changed = whole;
    changed[at] ^= 0x20;
    EXPECT_FALSE(DecodeJournal(changed)) << at;
  }
}

class JournalRemovalTest : public test::ScratchDir {};

// A journal that is gone is as good as removed; one that cannot be removed
// stops the run with the system's reason.
TEST_F(JournalRemovalTest, AFailedRemovalSaysWhy) {
  EXPECT_EQ(test::ErrorOf([this] { RemoveJournal(PathOf("quillpost.journal"), true); }), "");
  std::filesystem::create_directories(root_ / "quillpost.journal");
  const std::string error =
      test::ErrorOf([this] { RemoveJournal(PathOf("quillpost.journal"), true); });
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

TEST_F(JournalCommandTest, AJournalThatIsNotWholeIsRemovedBeforeAnythingElse) {
  WriteFile("quillpost.journal", "quillpost-journal 1\r\ndeletion 1 1\r\n");
  const std::string out = Out([this] { CommandNew(PathOf("text.txt")); });
  EXPECT_EQ(error_, "");
  EXPECT_EQ(out.rfind("quillpost: removed an incomplete journal; no change had begun.\r\n"
                      "quillpost: creating bulletin number 2 for 1 theme(s)\r\n",
                      0),
            0u)
      << out;
  EXPECT_FALSE(Exists("quillpost.journal"));
}

// A creation cut short is taken back, its temporary files too, before the
// command's own work; list only tells that it waits.
TEST_F(JournalCommandTest, AnInterruptedCreationIsTakenBack) {
  WriteFile("bullet2.ans", "half");
  WriteFile(".quillpost-tmp.bullet2.c132.ans", "ha");
  TJournal journal{TJournalKind::Creation, 2, 1, {}};
  journal.Themes.push_back({"Default", {}, {}});
  for (const char* tail : {".ans", ".c132.ans", ".c160.ans", ".asc"}) {
    journal.Themes[0].Variants.push_back({Dir(), tail, {}});
  }
  WriteJournal(PathOf("quillpost.journal"), journal);

  EXPECT_EQ(Out([] { CommandList(); }),
            "Default:\r\n  1: Hello\r\n  2: (no title)\r\n"
            "quillpost: an interrupted creation of bulletin 2 is not finished; the next new or "
            "delete finishes it.\r\n");
  EXPECT_TRUE(Exists("bullet2.ans"));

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

// While another run holds the run lock, new and delete stop before they
// read a bulletin; list is not kept out.
TEST_F(JournalCommandTest, ASecondChangingRunIsRefused) {
  const std::string ini = PathOf("quillpost.ini");
  std::optional<platform::TFileLock> other =
      platform::LockFile(ini, platform::TLockKind::Run, platform::TLockMode::Exclusive, false);
  ASSERT_TRUE(other.has_value());
  const std::string refusal =
      "Another quillpost run is changing the bulletins; try again when it has finished.";
  EXPECT_EQ(Out([this] { CommandNew(PathOf("text.txt")); }), "");
  EXPECT_EQ(error_, refusal);
  EXPECT_EQ(Out([] { CommandDelete(); }, "1\nj\n"), "");
  EXPECT_EQ(error_, refusal);
  EXPECT_EQ(hooks::Counters().ListDirectory, 0);
  EXPECT_EQ(Out([] { CommandList(); }), "Default:\r\n  1: Hello\r\n");
  platform::UnlockFile(*other);
  Out([this] { CommandNew(PathOf("text.txt")); });
  EXPECT_EQ(error_, "");
  EXPECT_TRUE(Exists("bullet2.ans"));
}

#ifndef _WIN32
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
