// The file services of the platform layer, the same expectations on every
// platform (the Windows build runs them under Wine).
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "base/error.h"
#include "test_support.h"
#include "text/lines.h"
#include "text/strings.h"

namespace quillpost::platform {
namespace {

namespace fs = std::filesystem;

using TListing = std::vector<std::pair<std::string, bool>>;

TListing Listing(const std::string& dir) {
  TListing listing;
  for (const TDirEntry& entry : ListDirectory(dir))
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

TEST_F(PlatformFilesTest, AMissingDirectoryHasNoEntries) {
  EXPECT_TRUE(ListDirectory(PathOf("absent/")).empty());
  WriteFile("file", "x");
  EXPECT_TRUE(ListDirectory(PathOf("file")).empty());
}

TEST_F(PlatformFilesTest, OnlyFilesExist) {
  WriteFile("bullet1.ans", "x");
  fs::create_directory(root_ / "folder");
  EXPECT_TRUE(FileExists(PathOf("bullet1.ans")));
  EXPECT_FALSE(FileExists(PathOf("folder")));
  EXPECT_FALSE(FileExists(PathOf("absent")));
}

TEST_F(PlatformFilesTest, RenameNeverReplaces) {
  WriteFile("bullet2.ans", "two");
  WriteFile("bullet1.ans", "one");
  EXPECT_FALSE(RenameNoReplace(PathOf("bullet2.ans"), PathOf("bullet1.ans")));
  EXPECT_EQ(ReadFile("bullet1.ans"), "one");
  EXPECT_EQ(ReadFile("bullet2.ans"), "two");

  EXPECT_TRUE(RenameNoReplace(PathOf("bullet2.ans"), PathOf("bullet3.ans")));
  EXPECT_FALSE(Exists("bullet2.ans"));
  EXPECT_EQ(ReadFile("bullet3.ans"), "two");
  EXPECT_FALSE(RenameNoReplace(PathOf("absent"), PathOf("bullet4.ans")));
}

TEST_F(PlatformFilesTest, RemovesFilesButNotDirectories) {
  WriteFile("bullet1.ans", "x");
  fs::create_directory(root_ / "bullet2.old");
  EXPECT_TRUE(RemoveFile(PathOf("bullet1.ans")));
  EXPECT_FALSE(Exists("bullet1.ans"));
  EXPECT_FALSE(RemoveFile(PathOf("bullet1.ans")));
  EXPECT_FALSE(RemoveFile(PathOf("bullet2.old")));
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

}  // namespace
}  // namespace quillpost::platform
