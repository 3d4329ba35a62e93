// SPDX-License-Identifier: MIT

#include "commands/locks.h"

#include "base/error.h"

namespace quillpost {

THeldLock::~THeldLock() {
  if (Lock) platform::UnlockFile(*Lock);
}

void TakeRunLock(THeldLock& held, const std::string& iniPath) {
  held.Lock =
      platform::LockFile(iniPath, platform::TLockKind::Run, platform::TLockMode::Exclusive, false);
  if (!held.Lock) {
    Raise("Another quillpost run is changing the bulletins; try again when it has finished.");
  }
}

void TakeChangeLock(THeldLock& held, const std::string& iniPath, platform::TLockMode mode) {
  held.Lock = platform::LockFile(iniPath, platform::TLockKind::Change, mode, true);
}

}  // namespace quillpost
