// SPDX-License-Identifier: MIT

// Test-only controls of the platform layer, present only in the library that
// unit tests link (built with QUILLPOST_TEST_HOOKS). The shipped program has
// none of this.
//
// They let a test run a command in-process: pretend the executable lives
// beside a test's quillpost.ini, feed standard input and capture the console,
// count what the command did to the disk, and make the N-th call of an
// operation fail the way a full disk or a file in the way would.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillpost::platform::testing {

// UnlinkAfterLink is the removal of a name in the link-then-unlink way of
// renaming (ForceRenameFallback): the old name, or the new one when the
// rename is undone.
enum class TOperation {
  ListDirectory,
  ReadFile,
  WriteFile,
  Rename,
  Remove,
  SyncDirectory,
  UnlinkAfterLink,
  Replace,     // RenameReplacing: a bulletin given new content, the journal's rename
  Flush,       // a flush to stable storage: a file's data, or a folder's entries
  ConsoleOut,  // one line written to standard output
  MakeDirectory
};

struct TCounters {
  int ListDirectory = 0;
  int ReadFile = 0;
  int WriteFile = 0;
  int Rename = 0;
  int Remove = 0;
  int SyncDirectory = 0;
  int UnlinkAfterLink = 0;
  int Replace = 0;
  int Flush = 0;
  int ConsoleOut = 0;
  int MakeDirectory = 0;
};

// The counts since the last Reset().
const TCounters& Counters();

// Makes the n-th call (counted from 1, after the last Reset) of an operation
// fail, and the `times - 1` calls after it; n = 0 switches it off. Only one
// fault is armed at a time. An operation that answers with a TSysStatus
// fails with the reason kInjectedReason, and so does SyncDirectory; a
// Flush, of a file or within a folder's flush, fails as a failing disk
// makes it fail.
void FailNthCall(TOperation operation, int n, int times = 1);

inline constexpr std::string_view kInjectedReason = "Injected by the test";

// Makes renameat2 answer EINVAL, as it does on NFS and some FUSE systems,
// so that renames take the link-then-unlink way those systems need. Windows
// has only one way; there it changes nothing. The environment variable
// QUILLPOST_RENAME_FALLBACK=1 does the same for a whole process.
void ForceRenameFallback(bool on);
bool RenameFallbackForced();

// Refuses the flush of a folder as some file systems do. Folder: the folder
// itself cannot be flushed (POSIX: fsync answers EINVAL; Windows: the folder
// cannot be opened for writing, as on FAT drivers and network shares that
// deny it). FolderAndFile: on Windows the last file renamed into the folder
// cannot be opened for writing either; on POSIX the same as Folder.
enum class TFlushRefusal { None, Folder, FolderAndFile };
void RefuseDirectoryFlush(TFlushRefusal refusal);
TFlushRefusal DirectoryFlushRefusal();

// The flags of every MoveFileExW call since the last Reset, in order (the
// Windows renames; empty on POSIX).
const std::vector<std::uint32_t>& MoveFlags();
// Every flush FlushFiles made of a file of its set, with the thread that
// made it, since the last Reset.
struct TSetFlush {
  std::string Path;
  std::uint64_t Thread = 0;
};
std::vector<TSetFlush> SetFlushes();

// Makes every lock answer Unsupported, as on a file system without locks.
void PretendLocksUnsupported(bool on);
bool LocksUnsupportedPretended();
// Runs `action` with the path once, just before the next ReadListedFile
// opens its file: a test puts something else in the place of a file that
// the listing has shown, as another process could.
void BeforeNextListedRead(std::function<void(const std::string& path)> action);

// Makes ExecutablePath() answer this path ("" gives the real one back).
void SetExecutablePath(const std::string& path);

// Captures the console: output lines are appended (with their CR LF) to the
// strings below instead of the real streams, and input is read from `input`.
void CaptureConsole(const std::string& input);
const std::string& CapturedOut();
const std::string& CapturedErr();

// The exit code of a process ended at the change point that the environment
// variable QUILLPOST_KILL_AT names (1 for the first file-changing call).
inline constexpr int kKilledExitCode = 86;

// At the change point that QUILLPOST_PAUSE_AT names, the process writes
// "paused" and a line end on standard error and waits, the change half
// made and every lock still held, until its standard input ends: a holder
// of the board that a test releases when it has looked.
inline constexpr const char* kPausedLine = "paused";

// Undoes every control above and zeroes the counters.
void Reset();

}  // namespace quillpost::platform::testing
