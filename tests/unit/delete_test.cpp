// SPDX-License-Identifier: MIT

// The delete command run in-process on real directories: the console is
// captured, the executable is pretended to sit beside the test's
// quillpost.ini, and the platform's fault hooks make single operations fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/error.h"
#include "commands/commands.h"
#include "config/variants.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "test_support.h"

namespace quillpost {
namespace {

namespace fs = std::filesystem;
namespace hooks = platform::testing;

using TFiles = std::map<std::string, std::string>;

struct TThemeSetup {
  std::string Name;
  std::string Folder;   // below the scratch directory
  bool Spread = false;  // each variant in a folder of its own below Folder
};

// Where a theme's variant keeps its template and bulletins.
std::string VariantFolder(const TThemeSetup& theme, std::size_t variant) {
  return theme.Spread ? theme.Folder + "/v" + std::to_string(variant) : theme.Folder;
}

const std::vector<TThemeSetup> kTwoThemes = {{"Default", "default"}, {"Dark", "dark"}};

struct TRun {
  std::string Out;
  std::string Error;  // "" when the command returned
};

class DeleteTest : public test::ScratchDir {
 protected:
  // A bulletin file whose report row gives its title and whose second row
  // tells which theme, number and variant it was written as, so a test can
  // see where a file has moved to.
  static std::string Content(const std::string& theme, int k, std::string_view tail) {
    return "\x1b[1;37m|0FBulletin " + std::to_string(k) + "  \r\n" + theme + ":" +
           std::to_string(k) + std::string(tail) + "\r\n";
  }

  static std::string FileName(int k, std::string_view tail) {
    return "bullet" + std::to_string(k) + std::string(tail);
  }

  // quillpost.ini with six variants per theme, the templates, and bulletins
  // 1..count in every variant of every theme.
  void MakeBoard(const std::vector<TThemeSetup>& themes, int count) {
    std::string ini;
    for (const TThemeSetup& theme : themes) {
      std::vector<test::TIniVariant> variants;
      for (std::size_t v = 0; v < kVariantCount; ++v) {
        const std::string_view tail = VariantTails[v];
        const std::string folder = VariantFolder(theme, v);
        const std::string blank = folder + "/bullet.blank" + std::string(tail);
        WriteFile(blank, "+----+\r\n|    |\r\n|    |\r\n+----+\r\n");
        variants.push_back({blank, "1,1", "70,2"});
        for (int k = 1; k <= count; ++k) {
          WriteFile(folder + "/" + FileName(k, tail), Content(theme.Name, k, tail));
        }
      }
      ini += test::IniSection(theme.Name, variants);
    }
    WriteFile("quillpost.ini", ini);
  }

  // The variant files of a board made with `count` bulletins after bulletin
  // `deleted` went and the ones above it moved down (0: as made).
  static TFiles Expected(const std::vector<TThemeSetup>& themes, int count, int deleted = 0) {
    TFiles files;
    const int left = deleted == 0 ? count : count - 1;
    for (const TThemeSetup& theme : themes) {
      for (std::size_t v = 0; v < kVariantCount; ++v) {
        const std::string_view tail = VariantTails[v];
        for (int k = 1; k <= left; ++k) {
          const int was = deleted == 0 || k < deleted ? k : k + 1;
          files[VariantFolder(theme, v) + "/" + FileName(k, tail)] = Content(theme.Name, was, tail);
        }
      }
    }
    return files;
  }

  TRun Run(const std::string& input) {
    hooks::SetExecutablePath(PathOf("quillpost"));
    hooks::CaptureConsole(input);
    TRun run;
    try {
      CommandDelete();
    } catch (const Error& error) {
      run.Error = error.Message;
    }
    run.Out = hooks::CapturedOut();
    return run;
  }

  // Every file below the scratch directory with its bytes; directories as
  // "<dir>" so that one removed or replaced by a file shows. The Windows
  // run lock's file is no part of the board.
  TFiles Files() const {
    TFiles files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root_)) {
      if (entry.path().filename() == kLockFile) continue;
      const std::string relative = fs::relative(entry.path(), root_).generic_string();
      files[relative] = entry.is_directory() ? "<dir>" : ReadFile(relative);
    }
    return files;
  }

  // The bulletin files only: templates, the ini and directories left out.
  TFiles BulletinFiles() const {
    TFiles files;
    for (const auto& [path, bytes] : Files()) {
      const std::string name = fs::path(path).filename().string();
      if (name.rfind("bullet", 0) == 0 && name.find(".blank") == std::string::npos &&
          bytes != "<dir>") {
        files[path] = bytes;
      }
    }
    return files;
  }

  void Clear() {
    for (const fs::directory_entry& entry : fs::directory_iterator(root_)) fs::remove_all(entry);
    hooks::Reset();
  }
};

const std::string kListingOfThree =
    "quillpost: existing bulletins:\r\n"
    "  Default 1: Bulletin 1\r\n"
    "  Default 2: Bulletin 2\r\n"
    "  Default 3: Bulletin 3\r\n"
    "  Dark 1: Bulletin 1\r\n"
    "  Dark 2: Bulletin 2\r\n"
    "  Dark 3: Bulletin 3\r\n"
    "quillpost: number of the bulletin to delete:\r\n";

std::string ConfirmationPrompt(int n) {
  return "quillpost: delete bulletin " + std::to_string(n) +
         " and renumber the following bulletins in every theme? (J/N)\r\n";
}

const std::string kBothThemesDone =
    "quillpost:   theme Default shortened; bulletins renumbered.\r\n"
    "quillpost:   theme Dark shortened; bulletins renumbered.\r\n";

TEST_F(DeleteTest, DeletesTheFirstOfThreeAndRenumbersSixVariantsInEveryTheme) {
  MakeBoard(kTwoThemes, 3);
  const TRun run = Run("1\nj\n");
  EXPECT_EQ(run.Error, "");
  EXPECT_EQ(run.Out, kListingOfThree + ConfirmationPrompt(1) + kBothThemesDone +
                         "quillpost: bulletin 1 deleted.\r\n");
  EXPECT_EQ(BulletinFiles(), Expected(kTwoThemes, 3, 1));
  // One listing per directory for the whole run: the deletions and renames
  // keep it current, so the later variants of a folder find nothing left.
  // The third is of the kept texts' folder (none here). The look for
  // leftovers of a stopped run reads these same listings, and the ini's
  // folder besides.
  EXPECT_EQ(hooks::Counters().ListDirectory, 3 + 1);
  // And the journal's: its staged name cleared first, then the journal.
  EXPECT_EQ(hooks::Counters().Remove, 12 + 2);
  EXPECT_EQ(hooks::Counters().Rename, 24);
}

TEST_F(DeleteTest, DeletingTheLastBulletinRenamesNothing) {
  MakeBoard(kTwoThemes, 3);
  const TRun run = Run("3\ny\n");
  EXPECT_EQ(run.Error, "");
  EXPECT_EQ(run.Out, kListingOfThree + ConfirmationPrompt(3) + kBothThemesDone +
                         "quillpost: bulletin 3 deleted.\r\n");
  EXPECT_EQ(BulletinFiles(), Expected(kTwoThemes, 3, 3));
  EXPECT_EQ(hooks::Counters().Rename, 0);
}

TEST_F(DeleteTest, ListsABulletinWithoutTitleWithNothingAfterTheColon) {
  MakeBoard({{"Default", "default"}}, 2);
  for (const std::string_view tail : VariantTails) {
    WriteFile("default/" + FileName(2, tail), "\x1b[0m  |07  \r\n\r\nfar below\r\n");
  }
  const TRun run = Run("");
  EXPECT_EQ(run.Out,
            "quillpost: existing bulletins:\r\n"
            "  Default 1: Bulletin 1\r\n"
            "  Default 2: \r\n"
            "quillpost: number of the bulletin to delete:\r\n");
}

// A variant may lack a file of the run as long as another variant of the
// theme holds that number; renumbering passes it over silently.
TEST_F(DeleteTest, PassesOverAVariantThatLacksOneFile) {
  MakeBoard(kTwoThemes, 3);
  fs::remove(root_ / "default/bullet3.asc");
  const TRun run = Run("1\nj\n");
  EXPECT_EQ(run.Error, "");
  EXPECT_EQ(run.Out, kListingOfThree + ConfirmationPrompt(1) + kBothThemesDone +
                         "quillpost: bulletin 1 deleted.\r\n");
  TFiles expected = Expected(kTwoThemes, 3, 1);
  expected.erase("default/bullet2.asc");
  EXPECT_EQ(BulletinFiles(), expected);
}

// Every file of the chosen number goes, in the Windows matching sense
// (any tail, any letter case, no extension at all); directories stay, and
// only the variants' own files get a new number.
TEST_F(DeleteTest, DeletesEveryFileOfTheNumberButMovesOnlyVariantFiles) {
  MakeBoard({{"Default", "default"}}, 5);
  WriteFile("default/bullet3.txt", "notes 3");
  WriteFile("default/BULLET3.BAK", "backup 3");
  WriteFile("default/bullet3", "bare 3");
  WriteFile("default/bullet4.txt", "notes 4");
  WriteFile("default/bullet3.old/inside.ans", "kept");
  const TRun run = Run("3\nj\n");
  EXPECT_EQ(run.Error, "");

  TFiles expected = Expected({{"Default", "default"}}, 5, 3);
  expected["default/bullet4.txt"] = "notes 4";
  EXPECT_EQ(BulletinFiles(), expected);
  EXPECT_EQ(Files().at("default/bullet3.old"), "<dir>");
  EXPECT_EQ(ReadFile("default/bullet3.old/inside.ans"), "kept");
}

// "bullet1.*" must not reach bullet10.ans or bullet12.c132.ans: those only
// move down by one like every other bulletin above the deleted one.
TEST_F(DeleteTest, HigherNumbersStartingWithTheSameDigitAreOnlyRenumbered) {
  MakeBoard({{"Default", "default"}}, 12);
  const TRun run = Run("1\nj\n");
  EXPECT_EQ(run.Error, "");
  EXPECT_EQ(BulletinFiles(), Expected({{"Default", "default"}}, 12, 1));
}

struct TAnswerCase {
  const char* Answer;
  int Selected;       // 0 when refused
  const char* Error;  // the refusal
};

// Board of three bulletins. An accepted answer is followed by "n", so the
// confirmation prompt shows which bulletin was selected.
const TAnswerCase kAnswers[] = {
    {" 2 ", 2, ""},
    {"+2", 2, ""},
    {"$2", 2, ""},
    {"3", 3, ""},
    {"007", 0, "There is no bulletin 7 (existing: 1..3)."},
    {"0", 0, "There is no bulletin 0 (existing: 1..3)."},
    {"4", 0, "There is no bulletin 4 (existing: 1..3)."},
    {"-3", 0, "There is no bulletin -3 (existing: 1..3)."},
    {"", 0, "Not a bulletin number: \"\"."},
    {"   ", 0, "Not a bulletin number: \"\"."},
    {"two", 0, "Not a bulletin number: \"two\"."},
    {"2x", 0, "Not a bulletin number: \"2x\"."},
    {"1 2", 0, "Not a bulletin number: \"1 2\"."},
    {" 2\t", 0, "Not a bulletin number: \"2\t\"."},
};

TEST_F(DeleteTest, AnswersSelectABulletinOrAreRefusedWithNothingChanged) {
  for (const TAnswerCase& c : kAnswers) {
    SCOPED_TRACE(std::string("answer \"") + c.Answer + "\"");
    Clear();
    MakeBoard(kTwoThemes, 3);
    const TFiles before = Files();
    const TRun run = Run(std::string(c.Answer) + "\nn\n");
    if (c.Selected != 0) {
      EXPECT_EQ(run.Error, "");
      EXPECT_EQ(run.Out,
                kListingOfThree + ConfirmationPrompt(c.Selected) + "quillpost: cancelled.\r\n");
    } else {
      EXPECT_EQ(run.Error, c.Error);
      EXPECT_EQ(run.Out, kListingOfThree);
    }
    EXPECT_EQ(Files(), before);
  }
}

struct TConfirmationCase {
  const char* Input;  // after the number 2
  bool Proceeds;
};

const TConfirmationCase kConfirmations[] = {
    {"J\n", true},     {" Ja \n", true},  {"YES\n", true},  {"y\n", true},   {"ja\n", true},
    {"n\n", false},    {"nein\n", false}, {"\n", false},    {"jo\n", false}, {"", false},
    {"yes!\n", false}, {"j a\n", false},  {"\tj\n", false},
};

TEST_F(DeleteTest, OnlyJaOrYesInAnyCaseProceeds) {
  for (const TConfirmationCase& c : kConfirmations) {
    SCOPED_TRACE(std::string("confirmation \"") + c.Input + "\"");
    Clear();
    MakeBoard(kTwoThemes, 3);
    const TFiles before = Files();
    const TRun run = Run(std::string("2\n") + c.Input);
    EXPECT_EQ(run.Error, "");
    const std::string asked = kListingOfThree + ConfirmationPrompt(2);
    if (c.Proceeds) {
      EXPECT_EQ(run.Out, asked + kBothThemesDone + "quillpost: bulletin 2 deleted.\r\n");
      EXPECT_EQ(BulletinFiles(), Expected(kTwoThemes, 3, 2));
    } else {
      EXPECT_EQ(run.Out, asked + "quillpost: cancelled.\r\n");
      EXPECT_EQ(Files(), before);
    }
  }
}

// Renames go number by number and, within a number, variant by variant. The
// eighth rename of the first theme is bulletin 3 of the second variant; when
// it fails, the command stops there and the second theme is never touched.
TEST_F(DeleteTest, AFailedRenameStopsAtOnce) {
  MakeBoard(kTwoThemes, 3);
  hooks::FailNthCall(hooks::TOperation::Rename, 8);
  const TRun run = Run("1\nj\n");
  EXPECT_EQ(run.Error, "Cannot renumber " + PathOf("default/bullet3.c132.ans") + " to " +
                           PathOf("default/bullet2.c132.ans") + ": " +
                           std::string(hooks::kInjectedReason) + ".");
  EXPECT_EQ(run.Out, kListingOfThree + ConfirmationPrompt(1) +
                         "quillpost: the deletion of bulletin 1 is not finished; the next changing "
                         "command finishes it.\r\n");

  TFiles expected = Expected({kTwoThemes[0]}, 3, 1);
  for (const std::string_view tail : VariantTails) {
    if (tail == ".ans") continue;  // the only rename of bulletin 3 that was done
    expected.erase("default/" + FileName(2, tail));
    expected["default/" + FileName(3, tail)] = Content("Default", 3, tail);
  }
  expected.merge(Expected({kTwoThemes[1]}, 3));
  EXPECT_EQ(BulletinFiles(), expected);
}

// A file of the bulletin that cannot be deleted stops the command with its
// path and the system's reason, before anything else in its directory
// changes: the directories before it are done, the others untouched.
TEST_F(DeleteTest, AFailedDeletionStopsWithItsCause) {
  const TThemeSetup spread{"Default", "default", true};
  for (const int failing : {1, 4}) {
    SCOPED_TRACE(failing);
    Clear();
    MakeBoard({spread}, 2);
    // The first removal of the run clears the journal's staged name.
    hooks::FailNthCall(hooks::TOperation::Remove, failing + 1);
    const TRun run = Run("1\nj\n");
    const std::size_t v = static_cast<std::size_t>(failing - 1);
    const std::string path = PathOf(VariantFolder(spread, v) + "/" + FileName(1, VariantTails[v]));
    EXPECT_EQ(run.Error,
              "Cannot delete " + path + ": " + std::string(hooks::kInjectedReason) + ".");
    // The journal stays, so the next run finishes the deletion.
    const std::string end = ConfirmationPrompt(1) +
                            "quillpost: the deletion of bulletin 1 is not finished; the next "
                            "changing command finishes it.\r\n";
    EXPECT_EQ(run.Out.substr(run.Out.size() - end.size()), end);
    EXPECT_EQ(hooks::Counters().Remove, failing + 1);
    EXPECT_EQ(hooks::Counters().Rename, failing - 1);
    TFiles expected = Expected({spread}, 2);
    for (std::size_t done = 0; done < v; ++done) {
      const std::string folder = VariantFolder(spread, done) + "/";
      expected[folder + FileName(1, VariantTails[done])] =
          expected[folder + FileName(2, VariantTails[done])];
      expected.erase(folder + FileName(2, VariantTails[done]));
    }
    EXPECT_EQ(BulletinFiles(), expected);
  }
}

// The same where the variants share a directory: the first file of the
// directory that cannot be deleted ends the command, whichever it is.
TEST_F(DeleteTest, AFailedDeletionInASharedDirectoryStopsAtOnce) {
  MakeBoard({kTwoThemes[0]}, 2);
  hooks::FailNthCall(hooks::TOperation::Remove, 2);  // after the journal's staged name
  const TRun run = Run("1\nj\n");
  const std::string prefix = "Cannot delete " + PathOf("default/bullet1.");
  EXPECT_EQ(run.Error.rfind(prefix, 0), 0u) << run.Error;
  EXPECT_EQ(hooks::Counters().Remove, 2);
  EXPECT_EQ(BulletinFiles(), Expected({kTwoThemes[0]}, 2));
}

std::string FirstUnreadLine() { return platform::ReadInputLine(); }

struct TRefusalCase {
  const char* What;
  std::vector<TThemeSetup> Themes;
  int Count;
  const char* Remove;  // a bulletin file taken away before the run, or ""
  std::string Error;   // with "@shared/" standing for that folder of the scratch directory
  const char* Out;
};

// Each of these ends the command before it asks anything, so the answers
// meant for the questions are still waiting on standard input.
const TRefusalCase kRefusals[] = {
    {"shared directory",
     {{"Default", "shared"}, {"Dark", "other"}, {"Dim", "shared/../shared"}},
     2,
     "",
     "Themes \"Default\" and \"Dim\" share the directory @shared/; every theme needs "
     "directories of its own.",
     ""},
    {"out of sync", kTwoThemes, 3, "dark/bullet3",
     "Themes are out of sync: \"Default\" has 3 bulletins, \"Dark\" has 2. Fix this manually "
     "first.",
     ""},
    {"nothing to delete", kTwoThemes, 0, "", "",
     "quillpost: there are no bulletins to delete.\r\n"},
};

TEST_F(DeleteTest, RefusesOrStopsBeforeReadingStandardInput) {
  for (const TRefusalCase& c : kRefusals) {
    SCOPED_TRACE(c.What);
    Clear();
    MakeBoard(c.Themes, c.Count);
    if (*c.Remove != '\0') {
      for (const std::string_view tail : VariantTails) {
        fs::remove(PathOf(c.Remove + std::string(tail)));
      }
    }
    const TFiles before = Files();
    const TRun run = Run("1\nj\n");
    std::string error = c.Error;
    if (const std::size_t at = error.find("@shared/"); at != std::string::npos) {
      error.replace(at, 8, PathOf("shared/"));
    }
    EXPECT_EQ(run.Error, error);
    EXPECT_EQ(run.Out, c.Out);
    EXPECT_EQ(FirstUnreadLine(), "1");
    EXPECT_EQ(Files(), before);
  }
}

// A board of three themes, each variant in a folder of its own: every
// folder a deletion changes is flushed once, after its renames, and besides
// them only the journal's data and folder. On Windows no rename asks for
// write-through, which promises nothing for a rename within a folder; only
// the journal's own rename replaces.
TEST_F(DeleteTest, FlushesEachChangedFolderOnceAndNothingElseButTheJournal) {
  const std::vector<TThemeSetup> themes = {
      {"Default", "default", true}, {"Dark", "dark", true}, {"Blue", "blue", true}};
  MakeBoard(themes, 30);
  const TRun run = Run("1\nj\n");
  ASSERT_EQ(run.Error, "");
  EXPECT_EQ(BulletinFiles(), Expected(themes, 30, 1));
  EXPECT_FALSE(Exists("quillpost.journal"));
  const int folders = 3 * static_cast<int>(kVariantCount);
  const int journalFlushes = 2;  // its data, its folder
  EXPECT_GE(hooks::Counters().Flush, folders);
  EXPECT_LE(hooks::Counters().Flush, folders + journalFlushes);
  EXPECT_LE(hooks::Counters().SyncDirectory, folders + 1);
#ifdef _WIN32
  constexpr std::uint32_t kReplaceExisting = 0x1;  // MOVEFILE_REPLACE_EXISTING
  constexpr std::uint32_t kWriteThrough = 0x8;     // MOVEFILE_WRITE_THROUGH
  const std::vector<std::uint32_t>& flags = hooks::MoveFlags();
  EXPECT_EQ(flags.size(),
            static_cast<std::size_t>(hooks::Counters().Rename + hooks::Counters().Replace));
  EXPECT_EQ(std::count_if(flags.begin(), flags.end(),
                          [](std::uint32_t f) { return (f & kWriteThrough) != 0; }),
            0);
  EXPECT_EQ(std::count_if(flags.begin(), flags.end(),
                          [](std::uint32_t f) { return (f & kReplaceExisting) != 0; }),
            1);
#endif
}

// A folder flush that fails leaves the renames' fate open: the run stops
// with the folder and the reason, the journal stays, and the next run
// finishes the deletion.
TEST_F(DeleteTest, AFailedFolderFlushKeepsTheJournalForTheNextRun) {
  MakeBoard(kTwoThemes, 3);
  hooks::FailNthCall(hooks::TOperation::SyncDirectory, 2);  // the first after the journal's
  const TRun run = Run("1\nj\n");
  EXPECT_EQ(run.Error, "Cannot flush the directory " + PathOf("dark/") + ": " +
                           std::string(hooks::kInjectedReason) + ".");
  const std::string end =
      "quillpost: the deletion of bulletin 1 is not finished; the next changing command "
      "finishes it.\r\n";
  ASSERT_GE(run.Out.size(), end.size());
  EXPECT_EQ(run.Out.substr(run.Out.size() - end.size()), end);
  EXPECT_TRUE(Exists("quillpost.journal"));

  hooks::Reset();
  const TRun next = Run("1\nn\n");  // finishes before it asks; then no second deletion
  EXPECT_EQ(next.Error, "");
  EXPECT_NE(next.Out.find("quillpost: finishing the interrupted deletion of bulletin 1."),
            std::string::npos);
  EXPECT_FALSE(Exists("quillpost.journal"));
  EXPECT_EQ(BulletinFiles(), Expected(kTwoThemes, 3, 1));
}

// Where a folder cannot be flushed itself (FAT drivers, network shares on
// Windows; EINVAL on POSIX) the change completes all the same. Windows then
// flushes the last file renamed into the folder; only where that is refused
// too does the run say, once, that a power cut may undo the change. This is
// the one test that meets such a folder: the line is said once a process.
TEST_F(DeleteTest, AFolderThatCannotBeFlushedDoesNotStopTheChange) {
  const struct {
    hooks::TFlushRefusal Refusal;
    bool Said;
  } cases[] = {
      {hooks::TFlushRefusal::Folder, false},
#ifdef _WIN32
      {hooks::TFlushRefusal::FolderAndFile, true},
#else
      {hooks::TFlushRefusal::FolderAndFile, false},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Refusal));
    Clear();
    MakeBoard(kTwoThemes, 3);
    hooks::RefuseDirectoryFlush(c.Refusal);
    const TRun run = Run("1\nj\n");
    EXPECT_EQ(run.Error, "");
    const std::string line =
        "quillpost: " + Dir() + " cannot be flushed; a power cut may undo this change.\r\n";
    const std::string said = c.Said ? line : "";
    EXPECT_EQ(run.Out, kListingOfThree + ConfirmationPrompt(1) + said + kBothThemesDone +
                           "quillpost: bulletin 1 deleted.\r\n");
    EXPECT_FALSE(Exists("quillpost.journal"));
    EXPECT_EQ(BulletinFiles(), Expected(kTwoThemes, 3, 1));
  }
}

}  // namespace
}  // namespace quillpost
