// SPDX-License-Identifier: MIT

// How bulletin files are named, and which bulletin a directory entry names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillpost {

// The full path of bulletin n of a variant: dir, a backslash unless dir ends
// with a delimiter, "bullet", n and the tail.
std::string BulletinFileName(const std::string& dir, std::int32_t n, const std::string& tail);

// "bullet<n><tail>", without directory.
std::string BulletinName(std::int32_t n, std::string_view tail);
// The same put after what `out` holds.
void AppendBulletinName(std::string& out, std::int32_t n, std::string_view tail);

// The same bulletin name with the number `to` in place of `from`, which it
// holds: the prefix's and the tail's spelling (BULLET5.ANS) kept as found.
std::string Renumbered(std::string_view name, std::int32_t from, std::int32_t to);

// The bulletin (1..999) that an entry of this name makes present, or 0.
std::int32_t BulletinNumberOf(std::string_view name);

}  // namespace quillpost
