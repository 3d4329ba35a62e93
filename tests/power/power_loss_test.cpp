// SPDX-License-Identifier: MIT

// Power loss at every point of new, delete, replace, move and rerender, and
// of a recovery, on a board whose bulletins have kept texts (all but one;
// rerender's board has all): the commands run in-process on the in-memory
// file system, which yields every content the disk may hold after the power
// failed once the first K operations were made (what was flushed, and each
// prefix of the rest). On each, the next command (a delete, cancelled) must
// leave every theme byte for byte as before the change or as after it, and
// no journal. The "after" is not the program's: the boards and what each
// change makes of them come from the tests' own model of the commands
// (expected_boards.py, run by the build), and an uninterrupted run must
// leave exactly that, no temporary file either. Until changing runs remove
// the temporary files an interrupted run left (kSweepsLeftovers), they may
// lie only beside a board that is as before. Some changes are walked again
// with renames made by link and unlink, as on NFS and FUSE, so that a
// power loss leaves a file under both names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <string_view>

#include "base/error.h"
#include "commands/commands.h"
#include "platform/memory.h"

namespace quillpost {
namespace {

namespace memory = platform::memory;
using memory::TDisk;

// The data that expected_boards.py writes: files by full path, the boards'
// folders, and each change as the files it writes and those it removes.
struct TFixtureFile {
  const char* Path;
  const char* Data;
  std::size_t Size;
};

struct TFixtureBoard {
  const char* Name;
  const TFixtureFile* Files;
  std::size_t FileCount;
  const char* const* Dirs;
  std::size_t DirCount;
};

struct TFixtureChange {
  const char* Name;
  const char* Board;
  const TFixtureFile* Changed;  // ends with one of no path
  const char* const* Removed;   // ends with nullptr
};

#include "expected_boards.inc"

constexpr int kBulletins = 12;
const std::string kTextsDir = "/board/tool/quillpost-texts/";
const std::string kJournal = "/board/tool/quillpost.journal";

TByteArray Bytes(const TFixtureFile& file) { return TByteArray(file.Data, file.Data + file.Size); }

TDisk BoardNamed(std::string_view name) {
  for (const TFixtureBoard& board : kBoards) {
    if (name != board.Name) continue;
    TDisk disk;
    for (std::size_t i = 0; i < board.FileCount; ++i)
      disk.Files[board.Files[i].Path] = Bytes(board.Files[i]);
    disk.Dirs.insert(board.Dirs, board.Dirs + board.DirCount);
    return disk;
  }
  ADD_FAILURE() << "no board " << name;
  return {};
}

// The model's board after the change, and the board it starts from.
std::pair<TDisk, TDisk> ChangeNamed(std::string_view name) {
  for (const TFixtureChange& change : kChanges) {
    if (name != change.Name) continue;
    TDisk before = BoardNamed(change.Board);
    TDisk after = before;
    for (const TFixtureFile* changed = change.Changed; changed->Path; ++changed) {
      const TFixtureFile& file = *changed;
      after.Files[file.Path] = Bytes(file);
      // A file in a folder the board lacks (the first kept text) makes it.
      const std::string path = file.Path;
      after.Dirs.insert(path.substr(0, path.rfind('/') + 1));
    }
    for (const char* const* removed = change.Removed; *removed; ++removed)
      after.Files.erase(*removed);
    return {before, after};
  }
  ADD_FAILURE() << "the model has no change " << name;
  return {};
}

bool IsTemporary(const std::string& path) {
  return path.find("/.quillpost-tmp.") != std::string::npos;
}

// The temporary files and journals of a disk.
std::vector<std::string> Leftovers(const TDisk& disk) {
  std::vector<std::string> left;
  for (const auto& [path, data] : disk.Files) {
    if (IsTemporary(path) || path == kJournal) left.push_back(path);
  }
  return left;
}

// A disk's board without its temporary files, and without a folder of kept
// texts left empty by a new that went no further.
TDisk WithoutTemporaryFiles(TDisk disk) {
  std::erase_if(disk.Files, [](const auto& file) { return IsTemporary(file.first); });
  std::erase_if(disk.Links, [](const auto& link) {
    return IsTemporary(link.first) || IsTemporary(link.second);
  });
  const auto inTexts = disk.Files.lower_bound(kTextsDir);
  if (inTexts == disk.Files.end() || !inTexts->first.starts_with(kTextsDir)) {
    disk.Dirs.erase(kTextsDir);
  }
  return disk;
}

// The files in which two disks differ, for a message.
std::string Differing(const TDisk& a, const TDisk& b) {
  std::set<std::string> paths;
  for (const auto& [path, data] : a.Files) {
    const auto other = b.Files.find(path);
    if (other == b.Files.end() || other->second != data) paths.insert(path);
  }
  for (const auto& [path, data] : b.Files) {
    if (a.Files.count(path) == 0) paths.insert(path);
  }
  std::string text;
  for (const std::string& path : paths) text += " " + path;
  return text;
}

std::size_t HashOf(const TDisk& disk) {
  std::size_t hash = 0;
  for (const auto& [path, data] : disk.Files) {
    hash = hash * 1000003 ^ std::hash<std::string>{}(path);
    hash = hash * 1000003 ^ std::hash<std::string>{}(std::string(data.begin(), data.end()));
  }
  for (const auto& [path, first] : disk.Links)
    hash = hash * 1000003 ^ std::hash<std::string>{}(path);
  return hash;
}

using TCommand = std::function<void()>;

// The command's error, or "" when it returned.
std::string RunCommand(const TCommand& command, const std::string& input) {
  memory::SetExecutablePath("/board/tool/quillpost");
  memory::SetInput(input);
  try {
    command();
  } catch (const Error& error) {
    return error.what();
  }
  return "";
}

const TCommand kDelete = [] { CommandDelete(); };

TCommand ReplaceBulletin(int n) {
  return [n] { CommandReplace(std::to_string(n), "/board/news.txt"); };
}

TCommand MoveBulletin(int n, int m) {
  return [n, m] { CommandMove(std::to_string(n), std::to_string(m)); };
}

struct TScenario {
  const char* Name;
  TCommand Command;
  const char* Input;
  const char* Change;  // its board and "after" in the model's data
  bool RenameByLink = false;
};

void PrintTo(const TScenario& scenario, std::ostream* out) { *out << scenario.Name; }

class PowerLossTest : public ::testing::TestWithParam<TScenario> {
 protected:
  void SetUp() override { memory::SetRenameByLink(GetParam().RenameByLink); }
  void TearDown() override { memory::SetRenameByLink(false); }

  // Recovers the disk with a cancelled delete and checks the outcome.
  void CheckRecovered(const TDisk& disk, const std::string& where) {
    memory::Load(disk);
    const std::string error = RunCommand(kDelete, "1\nn\n");
    ASSERT_EQ(error, "") << where;
    const TDisk live = memory::Live();
    const TDisk now = WithoutTemporaryFiles(live);
    ASSERT_TRUE(now == before_ || now == after_)
        << where << ": neither before nor after; differs from before in" << Differing(now, before_);
    const std::vector<std::string> left = Leftovers(live);
    const bool journal = live.Files.count(kJournal) > 0;
    ASSERT_FALSE(journal || (!left.empty() && (kSweepsLeftovers || now != before_)))
        << where << ": left behind: " << left.front();
  }

  // Every distinct content the disk may hold after the power failed at any
  // point of the command run from `start`, in the order of those points.
  static std::vector<TDisk> LostStates(const TDisk& start, const TCommand& command,
                                       const std::string& input, std::set<std::size_t>& seen) {
    memory::Load(start);
    EXPECT_EQ(RunCommand(command, input), "");
    std::vector<TDisk> states;
    for (TDisk& disk : memory::CrashStates()) {
      if (seen.insert(HashOf(disk)).second) states.push_back(std::move(disk));
    }
    return states;
  }

  TDisk before_;
  TDisk after_;
};

TEST_P(PowerLossTest, EveryStateAfterAPowerLossRecoversToBeforeOrAfter) {
  const TScenario& scenario = GetParam();
  const auto [board, after] = ChangeNamed(scenario.Change);
  ASSERT_FALSE(HasFailure());
  before_ = board;
  after_ = after;
  ASSERT_NE(before_, after_);
  memory::Load(board);
  ASSERT_EQ(RunCommand(scenario.Command, scenario.Input), "");
  const std::size_t operations = memory::OperationCount();
  ASSERT_EQ(memory::Live(), after_)
      << "the run's board differs from the model's in" << Differing(memory::Live(), after_);

  std::set<std::size_t> seen;
  const std::vector<TDisk> states = LostStates(board, scenario.Command, scenario.Input, seen);
  // Renamed by link, some state holds a file under two names.
  const bool halfway = std::any_of(states.begin(), states.end(),
                                   [](const TDisk& disk) { return !disk.Links.empty(); });
  ASSERT_EQ(halfway, scenario.RenameByLink);
  for (std::size_t i = 0; i < states.size(); ++i) {
    CheckRecovered(states[i], scenario.Name + std::string(", state ") + std::to_string(i));
    if (HasFatalFailure()) return;
  }
  // The recovery of a state is itself cut off by a power loss at each of
  // its points (states seen before are not checked again), and the run
  // after it must still give before or after.
  std::size_t recoveryStates = 0;
  for (const std::size_t at : {states.size() / 3, 2 * states.size() / 3}) {
    std::set<std::size_t> seenInRecovery;
    for (const TDisk& disk : LostStates(states[at], kDelete, "1\nn\n", seenInRecovery)) {
      if (!seen.insert(HashOf(disk)).second) continue;
      ++recoveryStates;
      CheckRecovered(disk,
                     scenario.Name + std::string(", recovery of state ") + std::to_string(at));
      if (HasFatalFailure()) return;
    }
  }
  std::printf(
      "power loss, %s: %zu operations, %zu distinct disk states, %zu more from its "
      "recovery\n",
      scenario.Name, operations, states.size(), recoveryStates);
}

const TCommand kNew = [] { CommandNew("/board/news.txt"); };

// Renames by link and unlink (the fallback of NFS and FUSE): a creation, a
// deletion and a move, whose renames a power loss may leave halfway.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, PowerLossTest,
    ::testing::Values(
        TScenario{"new", kNew, "", "new"},
        TScenario{"new, first kept text", kNew, "", "new, first kept text"},
        TScenario{"delete first", kDelete, "1\nj\n", "delete first"},
        TScenario{"delete middle", kDelete, "6\nj\n", "delete middle"},
        // As a script deletes: the same plan, no question.
        TScenario{"delete last", [] { CommandDeleteNumber("12", true); }, "", "delete last"},
        TScenario{"replace first", ReplaceBulletin(1), "j\n", "replace first"},
        TScenario{"replace last", ReplaceBulletin(kBulletins), "j\n", "replace last"},
        TScenario{"move up", MoveBulletin(2, 9), "", "move up"},
        TScenario{"move down", MoveBulletin(11, 3), "", "move down"},
        TScenario{"move across", MoveBulletin(kBulletins, 1), "", "move across"},
        TScenario{"rerender", [] { CommandRerender(); }, "j\n", "rerender"},
        TScenario{"new, rename by link", kNew, "", "new", true},
        TScenario{"delete middle, rename by link", kDelete, "6\nj\n", "delete middle", true},
        TScenario{"move across, rename by link", MoveBulletin(kBulletins, 1), "", "move across",
                  true}),
    [](const ::testing::TestParamInfo<TScenario>& param) {
      std::string name = param.param.Name;
      for (char& c : name) {
        if (c == ' ') c = '_';
        if (c == ',') c = '_';
      }
      return name;
    });

}  // namespace
}  // namespace quillpost
