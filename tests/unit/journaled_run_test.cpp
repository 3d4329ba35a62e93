// SPDX-License-Identifier: MIT

// The one run of every changing command: whatever fails before the
// journal has its name (a staged file's creation, its write, its flush, a
// folder's flush, the journal's own write or rename) leaves the board and
// its folders byte for byte as they were, with no temporary file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/error.h"
#include "commands/commands.h"
#include "config/variants.h"
#include "files/staged.h"
#include "platform/testing.h"
#include "test_support.h"

namespace quillpost {
namespace {

namespace fs = std::filesystem;
namespace hooks = platform::testing;

struct TCommandCase {
  const char* Name;
  std::function<void(const std::string& text)> Run;
  const char* Input;
};

class JournaledRunTest : public test::ScratchDir {
 protected:
  // Two themes of four variants in folders of their own, holding bulletins
  // 1 and 2 and their kept texts, as new made them.
  void MakeBoard() {
    fs::remove_all(root_);
    fs::create_directories(root_);
    hooks::Reset();
    WriteTwoThemeBoard();
    hooks::SetExecutablePath(PathOf("quillpost"));
    for (const char* title : {"First", "Second"}) {
      WriteFile("text.txt", std::string(title) + "\r\nbody\r\n");
      hooks::CaptureConsole("");
      CommandNew(PathOf("text.txt"));
    }
    WriteFile("text.txt", "Third\r\nnew body\r\n");
    hooks::Reset();
    hooks::SetExecutablePath(PathOf("quillpost"));
  }

  std::string RunCommand(const TCommandCase& c) {
    hooks::CaptureConsole(c.Input);
    return test::ErrorOf([&] { c.Run(PathOf("text.txt")); });
  }

  std::vector<std::string> TemporaryFiles() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
      if (entry.path().filename().string().rfind(".quillpost-tmp.", 0) == 0 &&
          !entry.is_directory())
        found.push_back(entry.path().lexically_relative(root_).generic_string());
    }
    return found;
  }

  // The command run with the fault armed fails and changes nothing.
  void ExpectNothingChanged(const TCommandCase& c, hooks::TOperation operation, int n) {
    SCOPED_TRACE(::testing::Message() << c.Name << ", failing call " << n << " of operation "
                                      << static_cast<int>(operation));
    MakeBoard();
    const auto before = Tree();
    hooks::FailNthCall(operation, n);
    EXPECT_NE(RunCommand(c), "");
    EXPECT_EQ(Tree(), before);
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
    EXPECT_FALSE(HasStagedFiles());
  }
};

const TCommandCase kCommands[] = {
    {"new", [](const std::string& text) { CommandNew(text); }, ""},
    {"delete", [](const std::string&) { CommandDelete(); }, "1\nj\n"},
    {"replace", [](const std::string& text) { CommandReplace("1", text); }, "j\n"},
    {"move", [](const std::string&) { CommandMove("1", "2"); }, ""},
    {"rerender", [](const std::string&) { CommandRerender(); }, "j\n"},
};

TEST_F(JournaledRunTest, AFailureBeforeTheJournalsRenameLeavesTheBoardAsItWas) {
  for (const TCommandCase& c : kCommands) {
    // The journal's rename is the first of the run that replaces a file:
    // every file is staged by then, and what came before it is counted.
    ExpectNothingChanged(c, hooks::TOperation::Replace, 1);
    const int writes = hooks::Counters().WriteFile;
    const int flushes = hooks::Counters().Flush;
    ASSERT_GT(writes, 0) << c.Name;
    for (int n = 1; n <= writes; ++n) ExpectNothingChanged(c, hooks::TOperation::WriteFile, n);
    for (int n = 1; n <= flushes; ++n) ExpectNothingChanged(c, hooks::TOperation::Flush, n);
  }
}

// Something standing at the journal's staged name that cannot be cleared
// away (a directory) stops the run at the journal's write, and everything
// staged before it goes again.
TEST_F(JournaledRunTest, ADirectoryAtTheJournalsStagedNameLeavesNothingStaged) {
  for (const TCommandCase& c : kCommands) {
    SCOPED_TRACE(c.Name);
    MakeBoard();
    fs::create_directory(root_ / ".quillpost-tmp.quillpost.journal");
    const auto before = Tree();
    EXPECT_NE(RunCommand(c), "");
    EXPECT_EQ(Tree(), before);
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
  }
}

// The files a run stages are flushed together, once, before the journal:
// a flush of that set that fails names its file, and nothing is left. The
// set's data comes first (its folders follow, where the barrier did not
// write them), so the second flush is of the second file staged.
TEST_F(JournaledRunTest, AFailingFlushOfTheSetNamesItsFile) {
  MakeBoard();
  const auto before = Tree();
  hooks::FailNthCall(hooks::TOperation::Flush, 2);
  const std::string error = RunCommand(kCommands[0]);
  const std::string named = "Cannot write " + PathOf("One/.quillpost-tmp.bullet3.c132.ans") + ": ";
  EXPECT_EQ(error.rfind(named, 0), 0u) << error;
  EXPECT_EQ(Tree(), before);
  EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
}

// rerender's files reach the disk through one set: on Windows every file
// is flushed once, from the pool; on Linux one barrier serves, or, where
// the system refuses it, the same pool.
TEST_F(JournaledRunTest, ARenderingFlushesItsFilesAsOneSet) {
  MakeBoard();
  hooks::CaptureConsole("j\n");
  ASSERT_EQ(test::ErrorOf([] { CommandRerender(); }), "");
  std::set<std::string> flushed;
  std::set<std::uint64_t> threads;
  for (const hooks::TSetFlush& flush : hooks::SetFlushes()) {
    flushed.insert(flush.Path);
    threads.insert(flush.Thread);
  }
  std::set<std::string> staged;
  for (const char* theme : {"One/", "Two/"}) {
    for (int n = 1; n <= 2; ++n) {
      for (std::size_t v = 0; v < 4; ++v) {
        staged.insert(PathOf(std::string(theme) + ".quillpost-tmp.bullet" + std::to_string(n) +
                             std::string(VariantTails[v])));
      }
    }
  }
#ifdef _WIN32
  EXPECT_EQ(flushed, staged);
  EXPECT_EQ(hooks::SetFlushes().size(), staged.size());
  EXPECT_GE(threads.size(), 1u);
#else
  if (!flushed.empty()) {
    EXPECT_EQ(flushed, staged);
  }
#endif
}

}  // namespace
}  // namespace quillpost
