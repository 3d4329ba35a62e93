// SPDX-License-Identifier: MIT

// SHA-256 (FIPS 180-4) of a message held in memory, or of one given a
// part at a time (a journal is hashed as it is written out).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/bytes.h"

namespace quillpost {

// The digest as 64 lower-case hexadecimal digits.
std::string Sha256Hex(const TByteArray& message);

// A digest under way: Sha256Add each part in order, then Sha256Finish.
struct TSha256 {
  std::array<std::uint32_t, 8> State{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                     0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::array<std::uint8_t, 64> Block{};
  std::size_t Filled = 0;    // bytes of Block in use
  std::uint64_t Length = 0;  // bytes added in all
};

void Sha256Add(TSha256& digest, std::string_view part);
std::string Sha256Finish(TSha256& digest);

}  // namespace quillpost
