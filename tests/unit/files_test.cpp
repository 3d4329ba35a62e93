// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "base/error.h"
#include "files/atomic.h"
#include "files/durable.h"
#include "files/read.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "test_support.h"
#include "text/bom.h"
#include "text/lines.h"
#include "text/strings.h"

namespace quillpost {
namespace {

namespace fs = std::filesystem;
using test::ToString;

using test::ErrorOf;

class FilesTest : public test::ScratchDir {};

TEST_F(FilesTest, ReadsWholeFilesUpToTheLimit) {
  WriteFile("empty", "");
  EXPECT_TRUE(ReadFileText(PathOf("empty")).empty());
  WriteFile("bytes", std::string("a\0\r\n\xFF", 5));
  EXPECT_EQ(ToString(ReadFileText(PathOf("bytes"))), std::string("a\0\r\n\xFF", 5));

  WriteFile("limit", std::string(4194304, 'x'));
  EXPECT_EQ(ReadFileText(PathOf("limit")).size(), 4194304u);
  WriteFile("over", std::string(4194305, 'x'));
  EXPECT_EQ(ErrorOf([&] { ReadFileText(PathOf("over")); }),
            "File exceeds the supported size: " + PathOf("over"));
}

TEST_F(FilesTest, MissingFilesAndDirectoriesAreNotFound) {
  fs::create_directory(root_ / "folder");
  for (const char* name : {"absent", "folder"}) {
    EXPECT_EQ(ErrorOf([&] { ReadFileText(PathOf(name)); }), "File not found: " + PathOf(name));
  }
}

#ifndef _WIN32
// A path the system cannot look at is no missing file, and reads as one that
// cannot be opened, in the same words whether the look or the open meets
// the cause first.
TEST_F(FilesTest, APathThatCannotBeLookedAtIsNoMissingFile) {
  fs::create_symlink("loop2", root_ / "loop1");
  fs::create_symlink("loop1", root_ / "loop2");
  struct TCase {
    std::string Path;
    int Error;
  };
  const TCase cases[] = {{PathOf("loop1"), ELOOP}, {PathOf(std::string(256, 'n')), ENAMETOOLONG}};
  for (const TCase& c : cases) {
    const std::string line = "Unable to open file \"" + c.Path + "\": " + std::strerror(c.Error);
    EXPECT_EQ(ErrorOf([&] { ReadFileText(c.Path); }), line);
    EXPECT_EQ(ErrorOf([&] { platform::ReadWholeFile(c.Path, kMaxFileSize); }), line);
  }
}
#endif

TEST_F(FilesTest, WritesANewFileAndLeavesNoTemporary) {
  WriteFileAtomic(PathOf("bullet1.ans"), StringToBytes("screen\r\n"));
  EXPECT_EQ(ReadFile("bullet1.ans"), "screen\r\n");
  WriteFileAtomic(PathOf("empty.ans"), {});
  EXPECT_TRUE(Exists("empty.ans"));
  EXPECT_EQ(ReadFile("empty.ans"), "");
  EXPECT_FALSE(Exists(".quillpost-tmp.bullet1.ans"));
  EXPECT_FALSE(Exists(".quillpost-tmp.empty.ans"));
}

TEST_F(FilesTest, NeverTouchesAnExistingTarget) {
  WriteFile("bullet1.ans", "old");
  // The system's reason follows the path.
  const std::string error =
      ErrorOf([&] { WriteFileAtomic(PathOf("bullet1.ans"), StringToBytes("new")); });
  const std::string start = "Cannot create the file: " + PathOf("bullet1.ans") + ": ";
  EXPECT_EQ(error.rfind(start, 0), 0u) << error;
  EXPECT_GT(error.size(), start.size()) << error;
  EXPECT_EQ(ReadFile("bullet1.ans"), "old");
  EXPECT_EQ(ReadFile(".quillpost-tmp.bullet1.ans"), "new");
}

TEST_F(FilesTest, ReplacesALeftoverTemporaryFile) {
  WriteFile(".quillpost-tmp.bullet2.asc", "half a screen from a crash");
  WriteFileAtomic(PathOf("bullet2.asc"), StringToBytes("whole"));
  EXPECT_EQ(ReadFile("bullet2.asc"), "whole");
  EXPECT_FALSE(Exists(".quillpost-tmp.bullet2.asc"));
}

// A link planted at the temporary name must not redirect the write, whether
// it points at a file (which would be overwritten) or at nothing.
TEST_F(FilesTest, RemovesALinkAtTheTemporaryNameWithoutFollowingIt) {
  WriteFile("victim", "precious");
  std::error_code error;
  fs::create_symlink(root_ / "victim", root_ / ".quillpost-tmp.bullet1.ans", error);
  if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();
  fs::create_symlink(root_ / "nowhere", root_ / ".quillpost-tmp.bullet2.ans");

  WriteFileAtomic(PathOf("bullet1.ans"), StringToBytes("one"));
  WriteFileAtomic(PathOf("bullet2.ans"), StringToBytes("two"));

  EXPECT_EQ(ReadFile("victim"), "precious");
  EXPECT_FALSE(Exists("nowhere"));
  EXPECT_EQ(ReadFile("bullet1.ans"), "one");
  EXPECT_EQ(ReadFile("bullet2.ans"), "two");
  EXPECT_FALSE(fs::is_symlink(root_ / "bullet1.ans"));
  EXPECT_FALSE(Exists(".quillpost-tmp.bullet1.ans"));
}

TEST_F(FilesTest, AFailedWriteLeavesNoTarget) {
  platform::testing::FailNthCall(platform::testing::TOperation::WriteFile, 1);
  EXPECT_NE(ErrorOf([&] {
              WriteFileAtomic(PathOf("bullet1.ans"), StringToBytes("x"));
            }).find("Unable to open file \"" + PathOf(".quillpost-tmp.bullet1.ans") + "\": "),
            std::string::npos);
  EXPECT_FALSE(Exists("bullet1.ans"));
}

TEST_F(FilesTest, ATemporaryFileLiesBesideItsTarget) {
  EXPECT_EQ(TemporaryFileName("text\\bullet3.c132.ans"), "text\\.quillpost-tmp.bullet3.c132.ans");
  EXPECT_EQ(TemporaryFileName("/b/bullet3.asc"), "/b/.quillpost-tmp.bullet3.asc");
  EXPECT_EQ(TemporaryFileName("C:bullet1.ans"), "C:.quillpost-tmp.bullet1.ans");
  EXPECT_EQ(TemporaryFileName("bullet1.ans"), ".quillpost-tmp.bullet1.ans");
}

TEST_F(FilesTest, SyncsEachDirectoryOnce) {
  fs::create_directory(root_ / "other");
  SyncDirectories({Dir(), Dir(), PathOf("other/"), Dir()});
  EXPECT_EQ(platform::testing::Counters().SyncDirectory, 2);
  EXPECT_EQ(platform::testing::Counters().Flush, 2);
}

// A flush that fails leaves the change's fate open: it stops the run with
// the folder and the system's reason, whether the folder cannot be opened
// or its flush fails.
TEST_F(FilesTest, AFolderFlushThatFailsNamesTheFolderAndTheReason) {
  fs::create_directory(root_ / "a");
  fs::create_directory(root_ / "b");
  const std::string gone = ErrorOf([&] { SyncDirectories({PathOf("gone/")}); });
  const std::string start = "Cannot flush the directory " + PathOf("gone/") + ": ";
  EXPECT_EQ(gone.rfind(start, 0), 0u) << gone;
  EXPECT_GT(gone.size(), start.size() + 1) << gone;
  EXPECT_EQ(gone.back(), '.') << gone;

  platform::testing::Reset();
  platform::testing::FailNthCall(platform::testing::TOperation::SyncDirectory, 2);
  EXPECT_EQ(ErrorOf([&] {
              SyncDirectories({PathOf("a/"), PathOf("b/")});
            }),
            "Cannot flush the directory " + PathOf("b/") + ": " +
                std::string(platform::testing::kInjectedReason) + ".");
  platform::testing::Reset();
  platform::testing::FailNthCall(platform::testing::TOperation::Flush, 1);
  const std::string failing = ErrorOf([&] { SyncDirectories({PathOf("a/")}); });
  EXPECT_EQ(failing.rfind("Cannot flush the directory " + PathOf("a/") + ": ", 0), 0u) << failing;
}

#ifndef _WIN32
// A file system without a flush for folders answers EINVAL: that is as far
// as its entries can be made durable, not a failure, and nothing is said.
TEST_F(FilesTest, AFolderThatCannotBeFlushedCountsAsFlushedOnPosix) {
  platform::testing::RefuseDirectoryFlush(platform::testing::TFlushRefusal::Folder);
  EXPECT_TRUE(platform::SyncDirectory(Dir()).IsFlushed());
  platform::testing::CaptureConsole("");
  EXPECT_EQ(ErrorOf([&] { SyncDirectories({Dir()}); }), "");
  EXPECT_EQ(platform::testing::CapturedOut(), "");
}
#endif

// The journal's write replaces a leftover of its temporary file and what
// stands at its name, and leaves no temporary file; its removal is Missing
// when it was gone, and flushes its folder either way when asked to.
TEST_F(FilesTest, TheJournalsFileIsWrittenOverWhatStoodThereAndRemoved) {
  WriteFile("journal", "old");
  WriteFile(".quillpost-tmp.journal", "leftover");
  WriteFileDurably(PathOf("journal"), StringToBytes("new"));
  EXPECT_EQ(ReadFile("journal"), "new");
  EXPECT_FALSE(Exists(".quillpost-tmp.journal"));
  EXPECT_EQ(platform::testing::Counters().Flush, 2);  // the file's data, then its folder

  platform::testing::Reset();
  EXPECT_TRUE(RemoveFileDurably(PathOf("journal")).IsOk());
  EXPECT_FALSE(Exists("journal"));
  EXPECT_TRUE(RemoveFileDurably(PathOf("journal")).IsMissing());
  EXPECT_EQ(platform::testing::Counters().SyncDirectory, 2);
}

struct TBomCase {
  std::string Input;
  std::string Output;
};

TEST(StripUtf8Bom, RemovesOneMarkAtTheStart) {
  const TBomCase cases[] = {{"\xEF\xBB\xBF"
                             "A",
                             "A"},
                            {"\xEF\xBB\xBF", ""},
                            {"\xEF\xBB", "\xEF\xBB"},
                            {"A\xEF\xBB\xBF", "A\xEF\xBB\xBF"},
                            {"\xEF\xBB\xBF\xEF\xBB\xBF", "\xEF\xBB\xBF"},
                            {"", ""}};
  for (const TBomCase& c : cases) {
    TByteArray bytes(c.Input.begin(), c.Input.end());
    StripUtf8Bom(bytes);
    EXPECT_EQ(ToString(bytes), c.Output);
  }
}

}  // namespace
}  // namespace quillpost
