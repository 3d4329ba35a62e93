// SPDX-License-Identifier: MIT

// The new command run in-process: a console that fails while the bulletin's
// files are written takes the bulletin back like a failed write, and a file
// that cannot be looked at stops it before anything is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/error.h"
#include "commands/commands.h"
#include "platform/testing.h"
#include "test_support.h"

namespace quillpost {
namespace {

namespace hooks = platform::testing;

class NewTest : public test::ScratchDir {
 protected:
  // Two themes of four variants, each in a folder of its own.
  void MakeBoard() {
    WriteTwoThemeBoard();
    WriteFile("text.txt", "Title\r\nbody\r\n");
  }

  // The bulletin's files: eight in the themes' folders, and its kept text.
  int BulletinFiles() const {
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_)) {
      if (entry.path().filename().string().rfind("bullet1.", 0) == 0) ++count;
    }
    return count;
  }
};

// Console lines: 1 the start, 2 to 9 one per file, 10 the closing line.
// Before the closing line no file is in place yet; by then every one is,
// and the bulletin is made whatever the console does.
// A variant's line comes once its file is in place, so every file is
// written (the eight bulletins, the kept text, the journal) before a line
// can fail, and the take-back puts the placed files back.
TEST_F(NewTest, AConsoleThatFailsAfterAFileWasPlacedTakesTheBulletinBack) {
  for (const int failing : {2, 5}) {
    SCOPED_TRACE(failing);
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    hooks::Reset();
    MakeBoard();
    hooks::SetExecutablePath(PathOf("quillpost"));
    hooks::CaptureConsole("");
    hooks::FailNthCall(hooks::TOperation::ConsoleOut, failing);
    EXPECT_EQ(test::ErrorOf([&] { CommandNew(PathOf("text.txt")); }), "Stream write error");
    EXPECT_EQ(hooks::Counters().WriteFile, 10);
    EXPECT_EQ(BulletinFiles(), 0);
    const std::string& out = hooks::CapturedOut();
    const std::string last =
        "quillpost: bulletin 1 was not created; the files already written "
        "were removed.\r\n";
    ASSERT_GE(out.size(), last.size());
    EXPECT_EQ(out.substr(out.size() - last.size()), last);
  }
}

TEST_F(NewTest, AConsoleThatFailsAtTheClosingLineLeavesTheBulletinMade) {
  MakeBoard();
  hooks::SetExecutablePath(PathOf("quillpost"));
  hooks::CaptureConsole("");
  hooks::FailNthCall(hooks::TOperation::ConsoleOut, 10);
  EXPECT_EQ(test::ErrorOf([&] { CommandNew(PathOf("text.txt")); }), "Stream write error");
  EXPECT_EQ(BulletinFiles(), 9);
  // Its journal stays, and the next run only finds every step made.
  hooks::Reset();
  hooks::SetExecutablePath(PathOf("quillpost"));
  hooks::CaptureConsole("");
  CommandList();
  EXPECT_NE(hooks::CapturedOut().find("an interrupted creation of bulletin 1"), std::string::npos);
  hooks::CaptureConsole("");
  EXPECT_EQ(test::ErrorOf([&] { CommandNew(PathOf("text.txt")); }), "");
  EXPECT_EQ(hooks::CapturedOut().rfind("quillpost: finishing the interrupted creation of bulletin "
                                       "1.\r\nquillpost: bulletin 1 created in every theme.\r\n",
                                       0),
            0u);
  EXPECT_FALSE(Exists("quillpost.journal"));
}

// A rename that fails while the files are put into place (no kill) takes
// the bulletin back at once: the plan is walked back, the journal goes.
// When a file put into place cannot go back either, the board is left at a
// point of the plan with its journal, and the next run finishes the
// creation.
TEST_F(NewTest, AFailedPlacementIsWalkedBackOrLeftToBeFinished) {
  const std::string fourth = PathOf("One/bullet1.asc");
  const std::string third = PathOf("One/bullet1.c160.ans");
  struct {
    int Times;  // the fourth placement fails, and with 2 the third's way back
    int LeftInPlace;
    std::string Last;
  } cases[] = {
      {1, 0, "quillpost: bulletin 1 was not created; the files already written were removed.\r\n"},
      {2, 3,
       "quillpost: bulletin 1 was not created; these files could not be removed:\r\n"
       "quillpost:   " +
           third + "\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Times);
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    hooks::Reset();
    MakeBoard();
    hooks::SetExecutablePath(PathOf("quillpost"));
    hooks::CaptureConsole("");
    hooks::FailNthCall(hooks::TOperation::Rename, 4, c.Times);
    EXPECT_EQ(test::ErrorOf([&] { CommandNew(PathOf("text.txt")); }),
              "Cannot create the file: " + fourth + ": " + std::string(hooks::kInjectedReason));
    const std::string& out = hooks::CapturedOut();
    ASSERT_GE(out.size(), c.Last.size());
    EXPECT_EQ(out.substr(out.size() - c.Last.size()), c.Last);
    EXPECT_EQ(BulletinFiles(), c.LeftInPlace);
    EXPECT_EQ(Exists("quillpost.journal"), c.LeftInPlace > 0);
    EXPECT_EQ(Exists("One/.quillpost-tmp.bullet1.ans"), false);
    EXPECT_EQ(Exists("Two/.quillpost-tmp.bullet1.ans"), c.LeftInPlace > 0);

    hooks::Reset();
    hooks::SetExecutablePath(PathOf("quillpost"));
    hooks::CaptureConsole("");
    EXPECT_EQ(test::ErrorOf([&] { CommandNew(PathOf("text.txt")); }), "");
    const std::string finishing =
        "quillpost: finishing the interrupted creation of bulletin 1.\r\n"
        "quillpost: bulletin 1 created in every theme.\r\n";
    EXPECT_EQ(hooks::CapturedOut().rfind(finishing, 0) == 0, c.LeftInPlace > 0);
    EXPECT_EQ(BulletinFiles(), 9);
  }
}

// The kept text is a file of the same plan, the last one put into place:
// its folder that cannot be made, or its own placement that fails, takes
// the whole bulletin back, and the folder of texts holds nothing after.
TEST_F(NewTest, AKeptTextThatCannotBeWrittenOrPlacedTakesTheBulletinBack) {
  struct {
    hooks::TOperation Failing;
    int Nth;
    std::string Error;
  } cases[] = {
      {hooks::TOperation::MakeDirectory, 1,
       "Cannot create the directory " + PathOf("quillpost-texts/") + ": " +
           std::string(hooks::kInjectedReason) + "."},
      {hooks::TOperation::Rename, 9,
       "Cannot create the file: " + PathOf("quillpost-texts/bullet1.txt") + ": " +
           std::string(hooks::kInjectedReason)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Nth);
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    hooks::Reset();
    MakeBoard();
    hooks::SetExecutablePath(PathOf("quillpost"));
    hooks::CaptureConsole("");
    hooks::FailNthCall(c.Failing, c.Nth);
    EXPECT_EQ(test::ErrorOf([&] { CommandNew(PathOf("text.txt")); }), c.Error);
    const std::string last =
        "quillpost: bulletin 1 was not created; the files already written were removed.\r\n";
    const std::string& out = hooks::CapturedOut();
    ASSERT_GE(out.size(), last.size());
    EXPECT_EQ(out.substr(out.size() - last.size()), last);
    EXPECT_EQ(BulletinFiles(), 0);
    EXPECT_FALSE(Exists("quillpost.journal"));
    EXPECT_FALSE(Exists("quillpost-texts/.quillpost-tmp.bullet1.txt"));
  }
}

// An index screen cannot go back under its temporary name once it replaced
// one: after the take-back every screen the plan put in place is what the
// board without the bulletin shows, the one it placed gone again.
TEST_F(NewTest, ATakenBackBulletinLeavesTheIndexScreensOfTheBoardBefore) {
  MakeBoard();
  const std::string menu = "MENU\r\nrow\r\nrow\r\n";
  WriteFile("One/menu.blank.ans", menu);
  WriteFile("One/menu.blank.asc", menu);
  WriteFile("One/menu.ans", "a stale menu\r\n");
  std::string ini = ReadFile("quillpost.ini");
  ini.insert(ini.find("[Two]"),
             "IndexFile=One/menu.blank.ans\r\nIndexCoord1=1,2\r\nIndexCoord2=40,3\r\n"
             "IndexFileAsc=One/menu.blank.asc\r\nIndexCoord1Asc=1,2\r\nIndexCoord2Asc=40,3\r\n");
  WriteFile("quillpost.ini", ini);
  hooks::SetExecutablePath(PathOf("quillpost"));
  hooks::CaptureConsole("");
  // Renames without replacing: One's four bulletins, its placed screen
  // (the other replaces), Two's four, the kept text last.
  hooks::FailNthCall(hooks::TOperation::Rename, 10);
  EXPECT_EQ(test::ErrorOf([&] { CommandNew(PathOf("text.txt")); }),
            "Cannot create the file: " + PathOf("quillpost-texts/bullet1.txt") + ": " +
                std::string(hooks::kInjectedReason));
  EXPECT_EQ(BulletinFiles(), 0);
  EXPECT_FALSE(Exists("quillpost.journal"));
  EXPECT_EQ(ReadFile("One/menu.ans"), menu);
  EXPECT_FALSE(Exists("One/menu.asc"));
  EXPECT_FALSE(Exists("One/.quillpost-tmp.menu.ans"));
  EXPECT_FALSE(Exists("One/.quillpost-tmp.menu.asc"));
}

// A text left under the number new takes (one of no bulletin) is replaced
// by the new bulletin's. Should new fail after that, the bulletin's files
// go back, and the text stays what it became: what it replaced is gone, and
// it is again a text of a number without a bulletin.
TEST_F(NewTest, AStaleKeptTextIsReplacedAndStaysWhenTheBulletinIsTakenBack) {
  int folderFlushes = 0;
  for (const bool failing : {false, true}) {
    SCOPED_TRACE(failing);
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    hooks::Reset();
    MakeBoard();
    WriteFile("quillpost-texts/bullet1.txt", "a leftover\r\n");
    hooks::SetExecutablePath(PathOf("quillpost"));
    hooks::CaptureConsole("");
    // The last folder flush of the run is of the plan's last folder, the
    // texts' (how many come before it depends on whether the barrier of
    // the staged files wrote their names too).
    if (failing) hooks::FailNthCall(hooks::TOperation::SyncDirectory, folderFlushes);
    const std::string error = test::ErrorOf([&] { CommandNew(PathOf("text.txt")); });
    if (!failing) folderFlushes = hooks::Counters().SyncDirectory;
    EXPECT_EQ(error, failing ? "Cannot flush the directory " + PathOf("quillpost-texts/") + ": " +
                                   std::string(hooks::kInjectedReason) + "."
                             : "");
    EXPECT_EQ(ReadFile("quillpost-texts/bullet1.txt"), "Title\r\nbody\r\n");
    EXPECT_EQ(BulletinFiles(), failing ? 1 : 9);
    EXPECT_FALSE(Exists("quillpost.journal"));
  }
}

#ifndef _WIN32
// A text or a template that the system cannot look at (here a link to
// itself) is no missing file: new stops with the line of a file that cannot
// be opened, before it writes anything.
TEST_F(NewTest, AFileThatCannotBeLookedAtStopsNewBeforeAnyChange) {
  for (const char* looping : {"text.txt", "Two/bullet.blank.c160.ans"}) {
    SCOPED_TRACE(looping);
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    hooks::Reset();
    MakeBoard();
    std::filesystem::remove(root_ / looping);
    std::filesystem::create_symlink(std::filesystem::path(looping).filename(), root_ / looping);
    const auto before = Tree();
    hooks::SetExecutablePath(PathOf("quillpost"));
    hooks::CaptureConsole("");
    EXPECT_EQ(test::ErrorOf([&] { CommandNew(PathOf("text.txt")); }),
              "Unable to open file \"" + PathOf(looping) + "\": " + std::strerror(ELOOP));
    EXPECT_EQ(hooks::CapturedOut(), "");
    EXPECT_EQ(Tree(), before);
  }
}
#endif

}  // namespace
}  // namespace quillpost
