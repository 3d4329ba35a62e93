// SPDX-License-Identifier: MIT

#include "platform/input_line.h"

namespace quillpost::platform {

std::string TakeInputLine(TInputLineState& state, const std::function<int()>& nextByte) {
  std::string line;
  int c = nextByte();
  if (state.SkipLf && c == '\n') c = nextByte();
  state.SkipLf = false;
  for (; c != -1; c = nextByte()) {
    if (c == '\n') break;
    if (c == '\r') {
      state.SkipLf = true;
      break;
    }
    line.push_back(static_cast<char>(c));
  }
  return line;
}

}  // namespace quillpost::platform
