// SPDX-License-Identifier: MIT

#include "base/error.h"

namespace quillpost {

void Raise(const std::string& message) { throw Error(message); }

void RaiseInterrupted() { throw Error(kInterruptedMessage, TErrorKind::Interrupted); }

}  // namespace quillpost
