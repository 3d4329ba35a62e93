// SPDX-License-Identifier: MIT

// SHA-256 (FIPS 180-4) of a whole message held in memory.
#pragma once

#include <string>

#include "base/bytes.h"

namespace quillpost {

// The digest as 64 lower-case hexadecimal digits.
std::string Sha256Hex(const TByteArray& message);

}  // namespace quillpost
