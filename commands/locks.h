// SPDX-License-Identifier: MIT

// The two locks of a run, given back on every way out of a command (for a
// killed process the system gives them back).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace quillpost {

struct THeldLock {
  std::optional<platform::TFileLock> Lock;
  THeldLock() = default;
  THeldLock(const THeldLock&) = delete;
  THeldLock& operator=(const THeldLock&) = delete;
  ~THeldLock();
};

// quillpost.ini with every symbolic link followed: what the locks and the
// journal belong to, so that one board has one journal and one lock
// whichever link or folder leads to its quillpost.ini.
std::string BoardIniPath(const std::string& iniPath);

// Every changing command: one changing run at a time, never waiting. The
// holder writes its command word into the lock file, so that a run kept
// out can say which command holds the board. Raises with kExitBusy when
// another run holds it; on a file system without locks it says so in one
// line and the run goes on unguarded.
void TakeRunLock(THeldLock& held, const std::string& iniPath, std::string_view command);

// The run lock's note while the holder waits at a question (and after it):
// a run kept out meanwhile says that the board waits for an answer.
void NoteAnswerAwaited(bool waiting);

// Waits until no other run holds the change lock in a conflicting mode:
// exclusively while files change, shared by list while it reads them. A
// reader that must wait says so once on standard error; a changing run
// waits for readers, which are quick, without a word. A file system
// without locks was said by the run lock already.
void TakeChangeLock(THeldLock& held, const std::string& iniPath, platform::TLockMode mode);

// list, preview and show: a missing quillpost.ini is said before anything
// else (on Windows the lock itself is taken on the ini), then the change
// lock is shared on the board's ini as resolved, so that they read the
// bulletins before or after a change, never in between. Gives that path.
std::string TakeReadingLock(THeldLock& held, const std::string& iniPath);

}  // namespace quillpost
