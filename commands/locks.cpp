// SPDX-License-Identifier: MIT

#include "commands/locks.h"

#include "base/error.h"
#include "config/loader.h"

namespace quillpost {

namespace {

// The run lock this process holds, and its command word, for the note of
// a question: one run lock per run.
struct TNotedRun {
  const THeldLock* Held = nullptr;
  std::string Command;
};

TNotedRun& NotedRun() {
  static TNotedRun run;
  return run;
}

// The holders' own notes only: the lock file is anyone's to write, and a
// message must not carry what it holds besides.
bool IsHolderNote(std::string_view note) {
  constexpr std::string_view kWaiting = ", waiting for an answer";
  if (note.ends_with(kWaiting)) note.remove_suffix(kWaiting.size());
  for (const std::string_view command : {"new", "delete", "replace", "move", "rerender", "index"}) {
    if (note == command) return true;
  }
  return false;
}

std::string BusyMessage(const std::string& note) {
  const std::string holder = IsHolderNote(note) ? " (" + note + ")" : "";
  return "Another quillpost run is changing the bulletins" + holder +
         "; try again when it has finished.";
}

}  // namespace

THeldLock::~THeldLock() {
  if (NotedRun().Held == this) NotedRun() = {};
  if (Lock) platform::UnlockFile(*Lock);
}

std::string BoardIniPath(const std::string& iniPath) { return platform::ResolvedPath(iniPath); }

void TakeRunLock(THeldLock& held, const std::string& iniPath, std::string_view command) {
  const platform::TLockStatus status =
      platform::LockFile(iniPath, platform::TLockKind::Run, platform::TLockMode::Exclusive, false);
  if (status.IsBusy()) RaiseBusy(BusyMessage(status.Note));
  // Said once, before anything changes: the operator must know that the
  // board is not guarded here, rather than trust a lock that keeps nobody
  // out.
  if (status.IsUnsupported()) {
    platform::WriteOutLine("quillpost: " + iniPath +
                           " cannot be locked on this file system; nothing keeps another run "
                           "from changing the bulletins at the same time.");
    return;
  }
  held.Lock = status.Lock;
  platform::SetLockNote(*held.Lock, command);
  NotedRun() = {&held, std::string(command)};
}

void NoteAnswerAwaited(bool waiting) {
  const TNotedRun& run = NotedRun();
  if (run.Held == nullptr || !run.Held->Lock) return;
  platform::SetLockNote(*run.Held->Lock,
                        waiting ? run.Command + ", waiting for an answer" : run.Command);
}

void TakeChangeLock(THeldLock& held, const std::string& iniPath, platform::TLockMode mode) {
  const platform::TLockKind kind = platform::TLockKind::Change;
  platform::TLockStatus status = platform::LockFile(iniPath, kind, mode, false);
  if (status.IsBusy()) {
    if (mode == platform::TLockMode::Shared)
      platform::WriteErrLine("quillpost: waiting for the change in progress to finish.");
    status = platform::LockFile(iniPath, kind, mode, true);
  }
  if (status.IsHeld()) held.Lock = status.Lock;
}

std::string TakeReadingLock(THeldLock& held, const std::string& iniPath) {
  CheckIniFileExists(iniPath);
  std::string boardIni = BoardIniPath(iniPath);
  TakeChangeLock(held, boardIni, platform::TLockMode::Shared);
  return boardIni;
}

}  // namespace quillpost
