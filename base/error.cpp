// SPDX-License-Identifier: MIT

#include "base/error.h"

namespace quillpost {

void Raise(const std::string& message) { throw Error(message); }

}  // namespace quillpost
