// SPDX-License-Identifier: MIT

// How an answer typed on standard input ends: at CR, at LF, at CR LF, or at
// the end of the input. Every implementation of ReadInputLine reads its
// bytes through this one rule.
#pragma once

#include <functional>
#include <string>

namespace quillpost::platform {

// What one line leaves for the next: a line that ended at CR may have its
// LF still to come, and that LF belongs to it, not to the next line. The
// LF is not waited for: a sysop's CR alone answers at once.
struct TInputLineState {
  bool SkipLf = false;
};

// The next line without its line break; "" at the end of the input.
// nextByte gives the input's bytes, one at a time, and -1 at its end.
std::string TakeInputLine(TInputLineState& state, const std::function<int()>& nextByte);

}  // namespace quillpost::platform
