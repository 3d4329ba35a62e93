// SPDX-License-Identifier: MIT

// Power loss at every point of new, delete, replace, move and rerender, and
// of a recovery, on a board whose bulletins have kept texts (all but one;
// rerender's board has all): the commands run in-process on the in-memory
// file system, which yields every content the disk may hold after the power
// failed once the first K operations were made (what was flushed, and each
// prefix of the rest). On each, the next command (a delete, cancelled) must
// leave every theme byte for byte as before the change or as after it;
// temporary files aside, nothing else may remain.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <set>
#include <string>

#include "base/error.h"
#include "commands/commands.h"
#include "config/variants.h"
#include "platform/memory.h"

namespace quillpost {
namespace {

namespace memory = platform::memory;
using memory::TDisk;

constexpr int kThemes = 3;
constexpr int kBulletins = 12;

TByteArray Bytes(const std::string& text) { return TByteArray(text.begin(), text.end()); }

const std::string kTemplate =
    "\x1b[0;1;34m\xc9\xcd\xcd\xcd\xbb\r\nrow 2\r\nrow 3\r\nrow 4\r\n\x1b[20;1H\x1b[0mfooter\r\n"
    "\xc8\xcd\xcd\xcd\xbc\r\n";

std::string ThemeDir(int t) { return "/board/theme" + std::to_string(t) + "/"; }

const std::string kTextsDir = "/board/tool/quillpost-texts/";

// 3 themes x 6 variants x 12 bulletins, a stray bullet4.bak and bullet5.txt,
// and one variant that lacks a file; the kept texts of the bulletins but 7
// (CR LF, a high byte, no final line break), and a stale one of 13, which
// new puts its text over.
TDisk Board() {
  TDisk disk;
  disk.Dirs = {"/", "/board/", "/board/tool/", kTextsDir};
  for (int n = 1; n <= kBulletins + 1; ++n) {
    if (n == 7) continue;
    disk.Files[kTextsDir + "bullet" + std::to_string(n) + ".txt"] =
        Bytes("Kept text " + std::to_string(n) + "\r\n\x84 body");
  }
  std::string ini;
  for (int t = 1; t <= kThemes; ++t) {
    disk.Dirs.insert(ThemeDir(t));
    ini += "[Theme" + std::to_string(t) + "]\r\n";
    for (std::size_t v = 0; v < kVariantCount; ++v) {
      const std::string tail(VariantTails[v]);
      disk.Files[ThemeDir(t) + "bullet.blank" + tail] = Bytes(kTemplate);
      ini += std::string(BlankKeys[v]) + "=..\\theme" + std::to_string(t) + "\\bullet.blank" +
             tail + "\r\n" + std::string(Coord1Keys[v]) + "=3,2\r\n" + std::string(Coord2Keys[v]) +
             "=40,4\r\n";
      for (int n = 1; n <= kBulletins; ++n) {
        disk.Files[ThemeDir(t) + "bullet" + std::to_string(n) + tail] =
            Bytes("\x1b[0;1;34m\xc9\xcd\xcd\xcd\xbb\r\n  |15Theme" + std::to_string(t) +
                  " bulletin " + std::to_string(n) + "\r\n  body\r\n\x1b[20;1Hfooter\r\n");
      }
    }
  }
  disk.Files["/board/tool/quillpost.ini"] = Bytes(ini);
  disk.Files[ThemeDir(1) + "bullet4.bak"] = Bytes("a backup of bulletin 4\r\n");
  disk.Files[ThemeDir(2) + "bullet5.txt"] = Bytes("notes on bulletin 5\r\n");
  disk.Files.erase(ThemeDir(3) + "bullet7.asc");
  std::string news = "Breaking news\r\n";
  for (int i = 0; i < 30; ++i) news += "a line of the body\r\n";
  disk.Files["/board/news.txt"] = Bytes(news);
  return disk;
}

// The same board before its first kept text: no folder of texts.
TDisk BareBoard() {
  TDisk disk = Board();
  std::erase_if(disk.Files, [](const auto& file) { return file.first.starts_with(kTextsDir); });
  disk.Dirs.erase(kTextsDir);
  return disk;
}

// The same board with the kept text of every bulletin, as rerender needs:
// not what the files hold, so that rendering them again changes every file.
TDisk FullBoard() {
  TDisk disk = Board();
  disk.Files[kTextsDir + "bullet7.txt"] = Bytes("Kept text 7\r\n...\r\n");
  return disk;
}

// Temporary files are what the next write replaces; they do not count, and
// neither does a folder of kept texts left empty by a new that went no
// further.
TDisk WithoutTemporaryFiles(TDisk disk) {
  std::erase_if(disk.Files, [](const auto& file) {
    return file.first.find("/.quillpost-tmp.") != std::string::npos;
  });
  const auto inTexts = disk.Files.lower_bound(kTextsDir);
  if (inTexts == disk.Files.end() || !inTexts->first.starts_with(kTextsDir)) {
    disk.Dirs.erase(kTextsDir);
  }
  return disk;
}

std::size_t HashOf(const TDisk& disk) {
  std::size_t hash = 0;
  for (const auto& [path, data] : disk.Files) {
    hash = hash * 1000003 ^ std::hash<std::string>{}(path);
    hash = hash * 1000003 ^ std::hash<std::string>{}(std::string(data.begin(), data.end()));
  }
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
  TDisk (*MakeBoard)() = Board;
};

void PrintTo(const TScenario& scenario, std::ostream* out) { *out << scenario.Name; }

class PowerLossTest : public ::testing::TestWithParam<TScenario> {
 protected:
  // Recovers the disk with a cancelled delete and checks the outcome.
  void CheckRecovered(const TDisk& disk, const std::string& where) {
    memory::Load(disk);
    const std::string error = RunCommand(kDelete, "1\nn\n");
    ASSERT_EQ(error, "") << where;
    const TDisk now = WithoutTemporaryFiles(memory::Live());
    ASSERT_TRUE(now == before_ || now == after_) << where;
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
  const TDisk board = scenario.MakeBoard();
  before_ = WithoutTemporaryFiles(board);
  memory::Load(board);
  ASSERT_EQ(RunCommand(scenario.Command, scenario.Input), "");
  const std::size_t operations = memory::OperationCount();
  after_ = WithoutTemporaryFiles(memory::Live());
  ASSERT_NE(before_, after_);

  std::set<std::size_t> seen;
  const std::vector<TDisk> states = LostStates(board, scenario.Command, scenario.Input, seen);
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

INSTANTIATE_TEST_SUITE_P(
    Scenarios, PowerLossTest,
    ::testing::Values(TScenario{"new", [] { CommandNew("/board/news.txt"); }, ""},
                      TScenario{"new, first kept text", [] { CommandNew("/board/news.txt"); }, "",
                                BareBoard},
                      TScenario{"delete first", kDelete, "1\nj\n"},
                      TScenario{"delete middle", kDelete, "6\nj\n"},
                      TScenario{"delete last", kDelete, "12\nj\n"},
                      TScenario{"replace first", ReplaceBulletin(1), "j\n"},
                      TScenario{"replace last", ReplaceBulletin(kBulletins), "j\n"},
                      TScenario{"move up", MoveBulletin(2, 9), ""},
                      TScenario{"move down", MoveBulletin(11, 3), ""},
                      TScenario{"move across", MoveBulletin(kBulletins, 1), ""},
                      TScenario{"rerender", [] { CommandRerender(); }, "j\n", FullBoard}),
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
