// SPDX-License-Identifier: MIT

// A byte array is the whole content of one file. It is kept as a type of its
// own, apart from the byte strings (std::string) that hold names, lines and
// messages, so that a conversion between the two is always visible.
#pragma once

#include <cstdint>
#include <vector>

namespace quillpost {

using TByteArray = std::vector<std::uint8_t>;

}  // namespace quillpost
