// SPDX-License-Identifier: MIT

// The message of a file that cannot be opened or looked at, the same on
// every platform and for every call that meets the failure.
#include "base/error.h"
#include "platform/platform.h"

namespace quillpost::platform {

void RaiseOpenFailure(const std::string& path, std::string_view reason) {
  Raise("Unable to open file \"" + path + "\": " + std::string(reason));
}

}  // namespace quillpost::platform
