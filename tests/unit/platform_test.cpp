// SPDX-License-Identifier: MIT

// The file services of the platform layer, the same expectations on every
// platform (the Windows build runs them under Wine).
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "base/error.h"
#include "platform/testing.h"
#include "test_support.h"
#include "text/lines.h"
#include "text/strings.h"

namespace quillpost::platform {
namespace {

namespace fs = std::filesystem;

using TListing = std::vector<std::pair<std::string, bool>>;

using TKind = TSysStatus::TKind;

TListing Listing(const std::string& dir) {
  TListing listing;
  const TDirContents contents = ListDirectory(dir);
  EXPECT_EQ(contents.Status.Kind, TKind::Ok) << contents.Status.Reason;
  for (const TDirEntry& entry : contents.Entries)
    listing.emplace_back(entry.Name, entry.IsDirectory);
  std::sort(listing.begin(), listing.end());
  return listing;
}

class PlatformFilesTest : public test::ScratchDir {};

TEST_F(PlatformFilesTest, ListsEveryEntryWithItsDirectoryFlag) {
  WriteFile("bullet1", "bare");
  WriteFile("BULLET1.BAK", "backup");
  WriteFile(".hidden", "dot file");
  WriteFile("sub/inner.ans", "not listed: one level only");
  fs::create_directory(root_ / "bullet2.old");
  const TListing expected = {{".hidden", false},
                             {"BULLET1.BAK", false},
                             {"bullet1", false},
                             {"bullet2.old", true},
                             {"sub", true}};
  EXPECT_EQ(Listing(Dir()), expected);
  // Without a final delimiter the directory is the same.
  EXPECT_EQ(Listing(root_.generic_string()), expected);
}

// A folder that is not there, or a file where it should be, is "missing";
// an empty folder is there and has no entries.
TEST_F(PlatformFilesTest, TellsAMissingDirectoryFromAnEmptyOne) {
  WriteFile("file", "x");
  fs::create_directory(root_ / "empty");
  for (const char* name : {"absent/", "absent/deeper/", "file", "file/"}) {
    const TDirContents contents = ListDirectory(PathOf(name));
    EXPECT_EQ(contents.Status.Kind, TKind::Missing) << name << ": " << contents.Status.Reason;
    EXPECT_TRUE(contents.Entries.empty()) << name;
  }
  EXPECT_TRUE(Listing(PathOf("empty/")).empty());
}

// Only a file is a file; a path the system cannot look at is no missing
// file, and its answer says why.
TEST_F(PlatformFilesTest, TellsAFileFromNothingAndFromNoAnswer) {
  WriteFile("bullet1.ans", "x");
  fs::create_directory(root_ / "folder");
  struct TCase {
    const char* Name;
    std::string Path;
    TKind Kind;
    std::string Reason;  // the system's text, for Failed
  };
  std::vector<TCase> cases = {
      {"a file", PathOf("bullet1.ans"), TKind::Ok, ""},
      {"a directory", PathOf("folder"), TKind::Missing, ""},
      {"nothing", PathOf("absent"), TKind::Missing, ""},
      {"in a missing folder", PathOf("absent/bullet1.ans"), TKind::Missing, ""},
      {"below a file", PathOf("bullet1.ans/bullet1.ans"), TKind::Missing, ""},
  };
#ifndef _WIN32
  fs::create_symlink("bullet1.ans", root_ / "link.ans");
  fs::create_symlink("nothing", root_ / "dangling.ans");
  fs::create_directory_symlink("folder", root_ / "folder.ans");
  fs::create_symlink("loop2.ans", root_ / "loop1.ans");
  fs::create_symlink("loop1.ans", root_ / "loop2.ans");
  const std::string loop = std::strerror(ELOOP);
  cases.insert(cases.end(),
               {{"a link to a file", PathOf("link.ans"), TKind::Ok, ""},
                {"a dangling link", PathOf("dangling.ans"), TKind::Missing, ""},
                {"a link to a folder", PathOf("folder.ans"), TKind::Missing, ""},
                {"a loop of links", PathOf("loop1.ans"), TKind::Failed, loop},
                {"behind a loop of links", PathOf("loop2.ans/bullet1.ans"), TKind::Failed, loop},
                {"a name too long", PathOf(std::string(256, 'n')), TKind::Failed,
                 std::strerror(ENAMETOOLONG)}});
  // Root enters every folder; anyone else is kept out of this one.
  const bool keptOut = ::geteuid() != 0;
  if (keptOut) {
    WriteFile("closed/bullet1.ans", "x");
    fs::permissions(root_ / "closed", fs::perms::none);
    cases.push_back({"in a folder that may not be entered", PathOf("closed/bullet1.ans"),
                     TKind::Failed, std::strerror(EACCES)});
  }
#endif
  for (const TCase& c : cases) {
    const TSysStatus status = FileStatus(c.Path);
    EXPECT_EQ(status.Kind, c.Kind) << c.Name << ": " << status.Reason;
    EXPECT_EQ(status.Reason, c.Reason) << c.Name;
  }
#ifndef _WIN32
  if (keptOut) fs::permissions(root_ / "closed", fs::perms::owner_all);
#endif
}

// A failure carries the system's text: one line, something to read.
void ExpectFailedWithReason(const TSysStatus& status) {
  EXPECT_EQ(status.Kind, TKind::Failed);
  EXPECT_FALSE(status.Reason.empty());
  EXPECT_EQ(status.Reason.find_first_of("\r\n"), std::string::npos) << status.Reason;
}

// The same answers whichever way the platform renames: in one call, or
// (forced here, as NFS forces it) by a link and an unlink.
class RenameTest : public PlatformFilesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RenameTest, NeverReplacesAndTellsAMissingSource) {
  testing::ForceRenameFallback(GetParam());
  WriteFile("bullet2.ans", "two");
  WriteFile("bullet1.ans", "one");
  ExpectFailedWithReason(RenameNoReplace(PathOf("bullet2.ans"), PathOf("bullet1.ans")));
  EXPECT_EQ(ReadFile("bullet1.ans"), "one");
  EXPECT_EQ(ReadFile("bullet2.ans"), "two");

  EXPECT_TRUE(RenameNoReplace(PathOf("bullet2.ans"), PathOf("bullet3.ans")).IsOk());
  EXPECT_FALSE(Exists("bullet2.ans"));
  EXPECT_EQ(ReadFile("bullet3.ans"), "two");
  EXPECT_EQ(RenameNoReplace(PathOf("absent"), PathOf("bullet4.ans")).Kind, TKind::Missing);
  // A missing folder of the new name is no missing source.
  ExpectFailedWithReason(RenameNoReplace(PathOf("bullet3.ans"), PathOf("nowhere/bullet3.ans")));
  EXPECT_EQ(ReadFile("bullet3.ans"), "two");
}

INSTANTIATE_TEST_SUITE_P(BothWays, RenameTest, ::testing::Bool());

TEST_F(PlatformFilesTest, RemovesFilesButNotDirectories) {
  WriteFile("bullet1.ans", "x");
  fs::create_directory(root_ / "bullet2.old");
  EXPECT_TRUE(RemoveFile(PathOf("bullet1.ans")).IsOk());
  EXPECT_FALSE(Exists("bullet1.ans"));
  EXPECT_EQ(RemoveFile(PathOf("bullet1.ans")).Kind, TKind::Missing);
  EXPECT_EQ(RemoveFile(PathOf("absent/bullet1.ans")).Kind, TKind::Missing);
  ExpectFailedWithReason(RemoveFile(PathOf("bullet2.old")));
  EXPECT_TRUE(fs::is_directory(root_ / "bullet2.old"));
}

TEST_F(PlatformFilesTest, WritesANewFileExclusively) {
  WriteNewFile(PathOf("new.ans"), StringToBytes("fresh"));
  EXPECT_EQ(ReadFile("new.ans"), "fresh");
  WriteFile("taken.ans", "old");
  try {
    WriteNewFile(PathOf("taken.ans"), StringToBytes("new"));
    ADD_FAILURE() << "an existing file was opened";
  } catch (const Error& error) {
    EXPECT_EQ(
        std::string(error.what()).rfind("Unable to open file \"" + PathOf("taken.ans") + "\": ", 0),
        0u)
        << error.what();
  }
  EXPECT_EQ(ReadFile("taken.ans"), "old");
}

TEST_F(PlatformFilesTest, IdentifiesADirectoryWhateverItsSpelling) {
  fs::create_directories(root_ / "a" / "b");
  const auto a = DirectoryIdentity(PathOf("a/"));
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(DirectoryIdentity(PathOf("a")), a);
  EXPECT_EQ(DirectoryIdentity(PathOf("a/b/..")), a);
  EXPECT_EQ(DirectoryIdentity(PathOf("./a/")), a);
  EXPECT_NE(DirectoryIdentity(PathOf("a/b")), a);
  WriteFile("file", "x");
  EXPECT_FALSE(DirectoryIdentity(PathOf("file")).has_value());
  EXPECT_FALSE(DirectoryIdentity(PathOf("absent")).has_value());
}

// The message carries the system's reason on one line, without the full
// stop that Windows puts after its texts.
TEST_F(PlatformFilesTest, AFailedOpenNamesThePathAndTheReason) {
  const std::string prefix = "Unable to open file \"" + PathOf("absent") + "\": ";
  try {
    ReadWholeFile(PathOf("absent"), 100);
    ADD_FAILURE() << "a missing file was read";
  } catch (const Error& error) {
    const std::string message = error.what();
    ASSERT_EQ(message.rfind(prefix, 0), 0u) << message;
    const std::string reason = message.substr(prefix.size());
    ASSERT_FALSE(reason.empty());
    EXPECT_NE(reason.back(), '.') << reason;
    EXPECT_GT(static_cast<unsigned char>(reason.back()), ' ') << reason;
    EXPECT_EQ(reason.find_first_of("\r\n"), std::string::npos) << reason;
  }
}

TEST_F(PlatformFilesTest, ReadsUpToTheGivenSize) {
  WriteFile("ten", "0123456789");
  EXPECT_EQ(ReadWholeFile(PathOf("ten"), 10), StringToBytes("0123456789"));
  EXPECT_FALSE(ReadWholeFile(PathOf("ten"), 9).has_value());
}

// A listed file is read whole whatever its size against the first read and
// the buffer's growth, and one read leaves no byte of an earlier, longer
// file behind.
TEST_F(PlatformFilesTest, ReadsAListedFileWholeIntoTheSameBuffer) {
  const std::size_t sizes[] = {0, 1, 65535, 65536, 65537, 300000, 3};
  TFileBuffer buffer;
  for (const std::size_t size : sizes) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 23);
    WriteFile("listed", bytes);
    ASSERT_TRUE(ReadListedFile(PathOf("listed"), 1 << 20, buffer)) << size;
    EXPECT_EQ(buffer.Text(), bytes) << size;
  }
  WriteFile("ten", "0123456789");
  EXPECT_TRUE(ReadListedFile(PathOf("ten"), 10, buffer));
  EXPECT_EQ(buffer.Text(), "0123456789");
  EXPECT_FALSE(ReadListedFile(PathOf("ten"), 9, buffer));
  EXPECT_EQ(test::ErrorOf([&] {
              (void)ReadListedFile(PathOf("absent"), 10, buffer);
            }).rfind("Unable to open file \"" + PathOf("absent") + "\": ", 0),
            0u);
}

}  // namespace
}  // namespace quillpost::platform
