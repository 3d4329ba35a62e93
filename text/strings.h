// SPDX-License-Identifier: MIT

// Small byte-string helpers shared by every subsystem. No locale is involved:
// only the ASCII letters A to Z change case, every other byte is a byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/bytes.h"

namespace quillpost {

// The bytes of a byte array as a byte string, and back, unchanged.
std::string BytesToString(const TByteArray& bytes);
TByteArray StringToBytes(std::string_view text);

// Removes leading and trailing blanks (byte 32) only; tabs count as text.
std::string TrimSpaces(std::string_view text);
void TrimSpacesInPlace(std::string& text);

// The bytes A to Z become a to z; every other byte stays.
std::string LowerAscii(std::string_view text);

// Whether the LowerAscii forms of two texts are equal, without building
// them.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

// A hash of the LowerAscii form (64-bit FNV-1a): texts equal without regard
// to ASCII letter case hash alike.
std::uint64_t HashIgnoringAsciiCase(std::string_view text);

// Decimal text of a number: no leading zeros, a minus sign when negative.
std::string DecimalText(std::int64_t value);

// Strict conversion to a signed 32-bit integer: optional leading blanks or
// tabs, an optional sign, an optional base prefix ("$", "x", "0x" hex, "&"
// octal, "%" binary), then one or more digits and nothing after them.
// Empty text, text over 255 bytes, stray characters and values outside the
// 32-bit range give no value.
std::optional<std::int32_t> StrictToInt(std::string_view text);

}  // namespace quillpost
