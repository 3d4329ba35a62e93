// SPDX-License-Identifier: MIT

#include "commands/locks.h"

#include "base/error.h"
#include "config/loader.h"

namespace quillpost {

THeldLock::~THeldLock() {
  if (Lock) platform::UnlockFile(*Lock);
}

std::string BoardIniPath(const std::string& iniPath) { return platform::ResolvedPath(iniPath); }

void TakeRunLock(THeldLock& held, const std::string& iniPath) {
  const platform::TLockStatus status =
      platform::LockFile(iniPath, platform::TLockKind::Run, platform::TLockMode::Exclusive, false);
  if (status.IsBusy()) {
    Raise("Another quillpost run is changing the bulletins; try again when it has finished.");
  }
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
}

void TakeChangeLock(THeldLock& held, const std::string& iniPath, platform::TLockMode mode) {
  const platform::TLockStatus status =
      platform::LockFile(iniPath, platform::TLockKind::Change, mode, true);
  if (status.IsHeld()) held.Lock = status.Lock;
}

std::string TakeReadingLock(THeldLock& held, const std::string& iniPath) {
  CheckIniFileExists(iniPath);
  std::string boardIni = BoardIniPath(iniPath);
  TakeChangeLock(held, boardIni, platform::TLockMode::Shared);
  return boardIni;
}

}  // namespace quillpost
