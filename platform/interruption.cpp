// SPDX-License-Identifier: MIT

// What every implementation of the seam shares of an interruption: the
// flag itself is each one's own, set where the system tells of it.
#include "base/error.h"
#include "platform/platform.h"

namespace quillpost::platform {

void StopIfInterrupted() {
  if (InterruptRequested()) RaiseInterrupted();
}

}  // namespace quillpost::platform
