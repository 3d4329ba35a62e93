// SPDX-License-Identifier: MIT

#include "store/store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "base/error.h"
#include "commands/commands.h"
#include "config/variants.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "store/listing.h"
#include "store/naming.h"
#include "store/presence.h"
#include "store/sync.h"
#include "store/titles.h"
#include "test_support.h"
#include "text/lines.h"
#include "text/strings.h"

namespace quillpost {
namespace {

namespace fs = std::filesystem;

TEST(BulletinFileName, JoinsDirNumberAndTail) {
  EXPECT_EQ(BulletinFileName("C:\\bbs\\text\\", 3, ".c132.ans"), "C:\\bbs\\text\\bullet3.c132.ans");
  EXPECT_EQ(BulletinFileName("C:\\bbs\\text", 12, ".asc"), "C:\\bbs\\text\\bullet12.asc");
  EXPECT_EQ(BulletinFileName("/bbs/text/", 999, ".ans"), "/bbs/text/bullet999.ans");
}

TEST(BulletinNumberOf, MatchesWhatTheWildcardMatches) {
  const std::pair<const char*, int> cases[] = {
      {"bullet1.ans", 1},
      {"bullet1.c132.asc", 1},
      {"BULLET1.BAK", 1},
      {"bullet1", 1},
      {"Bullet12.x.y", 12},
      {"bullet999.ans", 999},
      {"bullet1.", 1},
      {"bullet10.ans", 10},
      {"bullet1a.ans", 0},
      {"xbullet1.ans", 0},
      {"bullet01.ans", 0},
      {"bullet0.ans", 0},
      {"bullet1000.ans", 0},
      {"bullet.ans", 0},
      {"bullet", 0},
      {"bullet-1.ans", 0},
      {".quillpost-tmp.bullet1.ans", 0},
  };
  for (const auto& [name, number] : cases) EXPECT_EQ(BulletinNumberOf(name), number) << name;
}

using test::ErrorOf;

class StoreTest : public test::ScratchDir {
 protected:
  // A theme whose variants all live in `dir` below the scratch folder, with
  // the report area on rows 2 to 3.
  TTheme Theme(const std::string& name, const std::string& dir, std::size_t variants = 4) const {
    TTheme theme{name, {}};
    fs::create_directories(root_ / dir);
    for (std::size_t k = 0; k < variants; ++k) {
      TVariant v;
      v.Dir = PathOf(dir + "/");
      v.Tail = std::string(VariantTails[k]);
      v.Width = TailWidth(v.Tail);
      v.Top = 2;
      v.Bottom = 3;
      v.Left = 1;
      v.Right = 40;
      theme.Variants.push_back(v);
    }
    return theme;
  }

  void Touch(const std::string& dir, std::initializer_list<int> numbers,
             const std::string& tail = ".ans") const {
    for (int n : numbers) WriteFile(dir + "/bullet" + std::to_string(n) + tail, "x\r\n");
  }

  TStore store_;
};

TEST_F(StoreTest, CountsTheUnbrokenRun) {
  const TTheme theme = Theme("T", "a");
  EXPECT_EQ(CountBulletins(store_, theme), 0);

  TStore gaps;
  Touch("a", {1, 2, 4});
  EXPECT_EQ(CountBulletins(gaps, theme), 2);
  EXPECT_TRUE(HasBulletin(gaps, theme, 4));
  EXPECT_FALSE(HasBulletin(gaps, theme, 3));
}

TEST_F(StoreTest, AnyNonDirectoryEntryMakesANumberPresent) {
  const TTheme theme = Theme("T", "a");
  WriteFile("a/BULLET1.BAK", "");
  WriteFile("a/bullet2", "");
  WriteFile("a/bullet3.bak", "");
  fs::create_directory(root_ / "a/bullet4.old");
  WriteFile("a/bullet10.ans", "");
  EXPECT_EQ(CountBulletins(store_, theme), 3);
  EXPECT_FALSE(HasBulletin(store_, theme, 4));
  EXPECT_TRUE(HasBulletin(store_, theme, 10));
}

// Every file the count takes for bulletin k in a variant's spelling, in any
// letter case, is its own file; the kept texts go by the same rule.
TEST_F(StoreTest, OwnFilesAndKeptTextsGoByTheCountsLetterCase) {
  WriteFile("a/BULLET3.ANS", "");
  WriteFile("a/bullet3.c132.ans", "");
  WriteFile("a/Bullet3.bak", "");
  WriteFile("a/bullet30.ans", "");
  WriteFile("a/BULLET4.TXT", "");
  const TDirListing& listing = ListingOf(store_, PathOf("a/"));
  EXPECT_EQ(OwnFilesIn(listing, 3, ".ans"), std::vector<std::string>{"BULLET3.ANS"});
  EXPECT_EQ(OwnFilesIn(listing, 3, ".C132.ANS"), std::vector<std::string>{"bullet3.c132.ans"});
  EXPECT_TRUE(OwnFilesIn(listing, 3, ".asc").empty());
  EXPECT_EQ(KeptTextName(listing, 4), "BULLET4.TXT");
  EXPECT_EQ(KeptTextName(listing, 3), std::nullopt);
  EXPECT_EQ(Renumbered("BULLET30.ANS", 30, 7), "BULLET7.ANS");
}

TEST_F(StoreTest, OnlyBulletinsUpTo999Count) {
  const TTheme theme = Theme("T", "a");
  for (int n = 1; n <= 1000; ++n) Touch("a", {n});
  EXPECT_EQ(CountBulletins(store_, theme), 999);
  EXPECT_NO_THROW(CheckThemesInSync(store_, {theme}));
}

TEST_F(StoreTest, ATitleComesFromTheFirstVariantFileThatExists) {
  const TTheme theme = Theme("T", "a");
  // Only the ASCII variant has bulletin 1.
  WriteFile("a/bullet1.asc", "frame\r\n\r\n  ASCII title  \r\nbelow\r\n");
  // The first existing file is blank in its report rows: no title, even
  // though a later variant's file has one.
  WriteFile("a/bullet2.c132.ans", "Not in the area\r\n\x1b[0m|16 \r\n   \r\nLater row\r\n");
  WriteFile("a/bullet2.asc", "x\r\nHas text\r\n");
  WriteFile("a/bullet3.ans", "top\r\n|16  Hello  world  \x1b[1;33m\r\n");
  // A report area that runs past the end of the file uses what is there.
  WriteFile("a/bullet4.ans", "only one line\r\n");

  EXPECT_EQ(ReadBulletinTitle(store_, theme, 1), "ASCII title");
  EXPECT_EQ(ReadBulletinTitle(store_, theme, 2), "");
  EXPECT_EQ(ReadBulletinTitle(store_, theme, 3), "Hello  world");
  EXPECT_EQ(ReadBulletinTitle(store_, theme, 4), "");
  EXPECT_EQ(ReadBulletinTitle(store_, theme, 5), "");
}

#ifndef _WIN32
// A title is read without a look at the file that the listing has shown.
// What takes the file's place after the listing is still refused at once
// (a FIFO would otherwise wait for a writer for ever); an empty file is
// read as the empty file it is.
TEST_F(StoreTest, ATitleReadRefusesWhatTookTheListedFilesPlace) {
  const TTheme theme = Theme("T", "a");
  const std::string path = PathOf("a/bullet1.ans");
  const std::string refused = "Unable to open file \"" + path + "\": not a regular file";
  struct TCase {
    const char* What;
    std::function<void()> Swap;
    std::string Error;
  };
  const TCase cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }, refused},
      {"a directory", [&] { fs::create_directory(path); }, refused},
      {"an empty file", [&] { WriteFile("a/bullet1.ans", ""); }, ""},
  };
  for (const TCase& c : cases) {
    fs::remove_all(root_ / "a");
    Touch("a", {1});
    TStore store;
    ASSERT_EQ(CountBulletins(store, theme), 1) << c.What;
    platform::testing::BeforeNextListedRead([&](const std::string& opened) {
      EXPECT_EQ(opened, path);
      fs::remove(path);
      c.Swap();
    });
    std::string title = "not read";
    EXPECT_EQ(ErrorOf([&] { title = ReadBulletinTitle(store, theme, 1); }), c.Error) << c.What;
    if (c.Error.empty()) {
      EXPECT_EQ(title, "") << c.What;
    }
  }
}
#endif

TEST_F(StoreTest, SyncCheckMessagesAndTheirPrecedence) {
  const TTheme a = Theme("A", "a");
  const TTheme b = Theme("B", "b");
  struct TCase {
    const char* Name;
    std::vector<int> InA;
    std::vector<int> InB;
    std::string Message;
  };
  const TCase cases[] = {
      {"in step", {1, 2, 3}, {1, 2, 3}, ""},
      {"both empty", {}, {}, ""},
      {"counts differ",
       {1, 2, 3},
       {1, 2},
       "Themes are out of sync: \"A\" has 3 bulletins, \"B\" has 2. Fix this manually first."},
      {"gap",
       {1, 2, 4},
       {1, 2},
       "Theme \"A\" has extra bulletin files above 2 (bulletin 4); the themes are out of sync. "
       "Bulletins must form the 1..2 run; fix this manually first."},
      {"no first bulletin",
       {5},
       {},
       "Theme \"A\" has extra bulletin files above 0 (bulletin 5); the themes are out of sync. "
       "Bulletins must form the 1..0 run; fix this manually first."},
      {"extra wins over count",
       {1, 2, 3},
       {1, 2, 5},
       "Theme \"B\" has extra bulletin files above 2 (bulletin 5); the themes are out of sync. "
       "Bulletins must form the 1..2 run; fix this manually first."},
  };
  for (const TCase& c : cases) {
    fs::remove_all(root_ / "a");
    fs::remove_all(root_ / "b");
    fs::create_directories(root_ / "a");
    fs::create_directories(root_ / "b");
    for (int n : c.InA) Touch("a", {n});
    for (int n : c.InB) Touch("b", {n}, ".asc");
    TStore store;
    EXPECT_EQ(ErrorOf([&] { CheckThemesInSync(store, {a, b}); }), c.Message) << c.Name;
  }
}

// A theme whose folder is not there holds no bulletin, and is compared as
// such, not passed over.
TEST_F(StoreTest, AThemeWithoutItsFolderHoldsNone) {
  const TTheme a = Theme("A", "a");
  const TTheme b = Theme("B", "b");
  fs::remove_all(root_ / "b");
  Touch("a", {1});
  EXPECT_EQ(ErrorOf([&] {
              CheckThemesInSync(store_, {a, b});
            }),
            "Themes are out of sync: \"A\" has 1 bulletins, \"B\" has 0. Fix this manually "
            "first.");
}

TEST_F(StoreTest, AStrayBackupAboveTheRunIsAnExtraBulletin) {
  const TTheme theme = Theme("T", "a");
  Touch("a", {1, 2, 3});
  WriteFile("a/bullet7.bak", "");
  EXPECT_EQ(ErrorOf([&] { CheckThemesInSync(store_, {theme}); }),
            "Theme \"T\" has extra bulletin files above 3 (bulletin 7); the themes are out of "
            "sync. Bulletins must form the 1..3 run; fix this manually first.");
}

// A theme whose variants live in folders of their own: the extra bulletin
// named is the lowest above the run in any of them, whichever folder the
// theme names first.
TEST_F(StoreTest, TheExtraBulletinNamedIsTheLowestInAnyFolder) {
  TTheme theme = Theme("T", "a");
  const TTheme inB = Theme("T", "b");
  theme.Variants[1] = inB.Variants[1];
  Touch("a", {1, 2, 9});
  Touch("b", {1, 2, 6}, std::string(VariantTails[1]));
  EXPECT_EQ(ErrorOf([&] { CheckThemesInSync(store_, {theme}); }),
            "Theme \"T\" has extra bulletin files above 2 (bulletin 6); the themes are out of "
            "sync. Bulletins must form the 1..2 run; fix this manually first.");
}

// The listing keeps each number's names together, however the folder
// orders them, and tells which numbers lie above another.
TEST_F(StoreTest, AListingGivesEachNumberItsOwnNames) {
  fs::create_directories(root_ / "a");
  for (const char* name : {"bullet3.ans", "bullet12.ans", "BULLET3.BAK", "bullet1.asc",
                           "bullet3.c132.ans", "bullet.blank.ans", "bullet7", "notes.txt"}) {
    WriteFile(std::string("a/") + name, "");
  }
  fs::create_directory(root_ / "a/bullet5.old");
  const TDirListing& listing = ListingOf(store_, PathOf("a/"));
  const auto names = [&](std::int32_t n) {
    std::vector<std::string> found;
    for (const std::string_view name : NamesOf(listing, n)) found.emplace_back(name);
    std::sort(found.begin(), found.end());
    return found;
  };
  using TNames = std::vector<std::string>;
  EXPECT_EQ(names(0), TNames{});
  EXPECT_EQ(names(1), TNames{"bullet1.asc"});
  EXPECT_EQ(names(2), TNames{});
  EXPECT_EQ(names(3), (TNames{"BULLET3.BAK", "bullet3.ans", "bullet3.c132.ans"}));
  EXPECT_EQ(names(5), TNames{});
  EXPECT_EQ(names(7), TNames{"bullet7"});
  EXPECT_EQ(names(12), TNames{"bullet12.ans"});
  EXPECT_EQ(names(13), TNames{});
  EXPECT_EQ(names(999), TNames{});
  const std::pair<std::int32_t, std::int32_t> above[] = {{0, 1},  {1, 3},  {3, 7},  {5, 7},
                                                         {7, 12}, {12, 0}, {999, 0}};
  for (const auto& [n, next] : above) EXPECT_EQ(NextNumberAbove(listing, n), next) << n;
  EXPECT_TRUE(ShowsOtherFile(listing, "bullet.blank.ans"));
  EXPECT_TRUE(ShowsOtherFile(listing, "notes.txt"));
  EXPECT_FALSE(ShowsOtherFile(listing, "bullet3.ans"));
  EXPECT_FALSE(ShowsOtherFile(listing, "bullet5.old"));
}

TEST_F(StoreTest, ThemesMustNotShareADirectory) {
  const TTheme a = Theme("A", "a");
  const TTheme b = Theme("B", "b");
  EXPECT_NO_THROW(CheckThemesOwnDirectories({a, b}));

  TTheme sameSpelling = Theme("C", "b");
  EXPECT_EQ(ErrorOf([&] {
              CheckThemesOwnDirectories({a, b, sameSpelling});
            }),
            "Themes \"B\" and \"C\" share the directory " + PathOf("b/") +
                "; every theme needs directories of its own.");

  std::error_code error;
  fs::create_directory_symlink(root_ / "a", root_ / "alias", error);
  if (error) GTEST_SKIP() << "no symbolic links here";
  TTheme otherSpelling = Theme("D", "alias");
  otherSpelling.Variants[0] = b.Variants[0];  // the rest lives in a, spelt differently
  EXPECT_EQ(ErrorOf([&] {
              CheckThemesOwnDirectories({a, otherSpelling});
            }),
            "Themes \"A\" and \"D\" share the directory " + PathOf("a/") +
                "; every theme needs directories of its own.");
}

// A folder that is not there holds no bulletins; one that cannot be read
// is an error that names it, not an empty folder.
TEST_F(StoreTest, AnUnreadableDirectoryIsAnErrorAndAMissingOneIsEmpty) {
  const TTheme theme = Theme("T", "absent");
  fs::remove(root_ / "absent");
  EXPECT_EQ(CountBulletins(store_, theme), 0);
  Touch("a", {1});
  platform::testing::FailNthCall(platform::testing::TOperation::ListDirectory,
                                 platform::testing::Counters().ListDirectory + 1);
  TStore fresh;
  EXPECT_EQ(test::ErrorOf([&] { CountBulletins(fresh, Theme("T", "a")); }),
            "Cannot list the directory " + PathOf("a/") + ": " +
                std::string(platform::testing::kInjectedReason) + ".");
}

// The list command lists each distinct directory once, however many themes,
// variants and bulletins there are.
TEST_F(StoreTest, ListReadsEachDirectoryOnce) {
  std::string ini;
  const char* right[] = {"78", "130", "158", "78", "130", "158"};
  // Theme One: all six variants in one folder. Theme Two: ANSI in one,
  // ASCII in another. Theme Three: four variants in four folders.
  const std::vector<std::vector<std::string>> layout = {
      {"one", "one", "one", "one", "one", "one"},
      {"two-ans", "two-ans", "two-ans", "two-asc", "two-asc", "two-asc"},
      {"three-a", "three-b", "three-c", "three-d"}};
  const char* names[] = {"One", "Two", "Three"};
  for (std::size_t t = 0; t < layout.size(); ++t) {
    std::vector<test::TIniVariant> variants;
    for (std::size_t k = 0; k < layout[t].size(); ++k) {
      const std::string blank = layout[t][k] + "/bullet.blank" + std::string(VariantTails[k]);
      WriteFile(blank, "a\r\nb\r\nc\r\n");
      for (int n = 1; n <= 20; ++n) {
        WriteFile(layout[t][k] + "/bullet" + std::to_string(n) + std::string(VariantTails[k]),
                  "frame\r\nTitle " + std::to_string(n) + "\r\n");
      }
      variants.push_back({"../" + blank, "1,2", std::string(right[k]) + ",3"});
    }
    ini += test::IniSection(names[t], variants);
  }
  WriteFile("tool/quillpost.ini", ini);
  platform::testing::SetExecutablePath(PathOf("tool/quillpost"));
  platform::testing::CaptureConsole("");
  CommandList();
  EXPECT_EQ(platform::testing::Counters().ListDirectory, 7);
  // One read per title, of the first variant's file; no template is read,
  // since no title row reads otherwise with art beside the area.
  EXPECT_EQ(platform::testing::Counters().ReadFile, 1 + 3 * 20);
  const std::string& out = platform::testing::CapturedOut();
  EXPECT_EQ(out.rfind("One:\r\n  1: Title 1\r\n  2: Title 2\r\n", 0), 0u) << out;
  EXPECT_NE(out.find("\r\nThree:\r\n  1: Title 1\r\n"), std::string::npos) << out;
}

// list asks its listings whether each template is there: whatever stands at
// the name, the answer must be the one the file system gives.
TEST_F(StoreTest, TheListingAnswersForTemplatesAsTheFileSystemDoes) {
  WriteFile("t/plain.blank.ans", "x\r\n");
  WriteFile("t/bullet1.blank.ans", "a template named like a bulletin\r\n");
  WriteFile("t/other.ans", "x\r\n");
  fs::create_directories(root_ / "t" / "folder.blank.ans");
  using TKind = platform::TSysStatus::TKind;
  struct TCase {
    std::string Name;
    TKind Kind;
  };
  std::vector<TCase> cases = {
      {"t/plain.blank.ans", TKind::Ok},       {"t/bullet1.blank.ans", TKind::Ok},
      {"t/folder.blank.ans", TKind::Missing}, {"t/absent.blank.ans", TKind::Missing},
      {"t/plain.blank", TKind::Missing},      {"gone/plain.blank.ans", TKind::Missing}};
  std::error_code noLinks;
  fs::create_symlink(root_ / "t" / "plain.blank.ans", root_ / "t" / "link.blank.ans", noLinks);
  if (!noLinks) {
    fs::create_symlink(root_ / "t" / "nothing", root_ / "t" / "dangling.blank.ans");
    fs::create_directory_symlink(root_ / "t" / "folder.blank.ans",
                                 root_ / "t" / "folderlink.blank.ans");
    // A link to itself: listed, but neither file nor folder, and the
    // system cannot say what it leads to.
    fs::create_symlink("loop.blank.ans", root_ / "t" / "loop.blank.ans");
    cases.insert(cases.end(), {{"t/link.blank.ans", TKind::Ok},
                               {"t/dangling.blank.ans", TKind::Missing},
                               {"t/folderlink.blank.ans", TKind::Missing},
                               {"t/loop.blank.ans", TKind::Failed}});
  }
  // Another letter case: found where the file system ignores case.
  const TKind otherCase = platform::FileStatus(PathOf("t/PLAIN.blank.ans")).Kind;
  EXPECT_NE(otherCase, TKind::Failed);
  cases.push_back({"t/PLAIN.blank.ans", otherCase});
  TStore store;
  for (const TCase& c : cases) {
    const std::string path = PathOf(c.Name);
    const platform::TSysStatus listed = FileStatusListed(store, path);
    const platform::TSysStatus looked = platform::FileStatus(path);
    EXPECT_EQ(listed.Kind, c.Kind) << c.Name;
    EXPECT_EQ(looked.Kind, c.Kind) << c.Name;
    EXPECT_EQ(listed.Reason, looked.Reason) << c.Name;
  }
  // One listing of each folder answered them all.
  EXPECT_EQ(platform::testing::Counters().ListDirectory, 2);
}

// Checked from the listings, a missing template still stops list with the
// configuration's message.
TEST_F(StoreTest, ListStopsAtAMissingTemplate) {
  std::vector<test::TIniVariant> variants;
  const char* right[] = {"78", "130", "158", "78"};
  for (std::size_t k = 0; k < 4; ++k) {
    const std::string blank = "t/bullet.blank" + std::string(VariantTails[k]);
    if (k != 2) WriteFile(blank, "a\r\nb\r\nc\r\n");
    variants.push_back({"../" + blank, "1,2", std::string(right[k]) + ",3"});
  }
  WriteFile("tool/quillpost.ini", test::IniSection("T", variants));
  platform::testing::SetExecutablePath(PathOf("tool/quillpost"));
  platform::testing::CaptureConsole("");
  EXPECT_EQ(ErrorOf([] { CommandList(); }),
            "Blank template not found: " + PathOf("t/bullet.blank.c160.ans"));
}

}  // namespace
}  // namespace quillpost
