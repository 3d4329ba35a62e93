// SPDX-License-Identifier: MIT

#include "base/error.h"

namespace quillpost {

void Raise(const std::string& message) { throw Error(message); }

void RaiseBusy(const std::string& message) { throw Error(message, TErrorKind::Busy); }

void RaiseInterrupted() { throw Error(kInterruptedMessage, TErrorKind::Interrupted); }
void Raise(const std::string& message, std::vector<std::string> hints) {
  throw Error(message, std::move(hints));
}

}  // namespace quillpost
