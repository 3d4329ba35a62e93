// SPDX-License-Identifier: MIT

// UTF-8, the form in which the console of a POSIX system and a configuration
// saved as UTF-16 get their characters.
#pragma once

#include <cstdint>
#include <string>

namespace quillpost::platform {

// Appends the UTF-8 bytes of one Unicode code point (up to U+10FFFF).
void AppendUtf8(std::string& out, std::uint32_t code);

}  // namespace quillpost::platform
