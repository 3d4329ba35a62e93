// SPDX-License-Identifier: MIT

// Every rule of how quillpost names the files it works on, in one place:
// "bullet", a bulletin's number in decimal, which bulletin an entry names,
// which entries are a variant's own files of a bulletin (the one letter-case
// rule of the whole program, the one the sync check counts by), the kept
// texts' names, and quillpost's temporary names. Whatever the count takes
// for bulletin k, every plan renumbers, replaces or moves with bulletin k.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/themes.h"
#include "files/atomic.h"
#include "store/store.h"

namespace quillpost {

// What every bulletin name begins with, in any letter case.
inline constexpr std::string_view kBulletinPrefix = "bullet";

// The tail of a kept text's name: bullet<n>.txt.
inline constexpr std::string_view kKeptTextTail = ".txt";

// The number's digits (no sign, no leading zeros) put after what `out`
// holds, with no string of their own: list and delete name thousands of
// files in a run.
void AppendDecimal(std::string& out, std::uint32_t value);
// How many digits AppendDecimal writes for a bulletin number (1..999).
std::size_t DecimalDigits(std::int32_t n);

// The full path of bulletin n of a variant: dir, a backslash unless dir ends
// with a delimiter, "bullet", n and the tail.
std::string BulletinFileName(const std::string& dir, std::int32_t n, std::string_view tail);

// "bullet<n><tail>", without directory.
std::string BulletinName(std::int32_t n, std::string_view tail);
// The same put after what `out` holds.
void AppendBulletinName(std::string& out, std::int32_t n, std::string_view tail);

// The same bulletin name with the number `to` in place of `from`, which it
// holds: the prefix's and the tail's spelling (BULLET5.ANS) kept as found.
std::string Renumbered(std::string_view name, std::int32_t from, std::int32_t to);

// The bulletin (1..999) that an entry of this name makes present, or 0:
// "bullet" in any ASCII letter case, the number without leading zeros, then
// the end of the name or a dot. This is what the count and the sync check
// go by.
std::int32_t BulletinNumberOf(std::string_view name);

// Whether an entry that makes bulletin k present (BulletinNumberOf gives k)
// is a variant's own file of k: what follows the number is the variant's
// tail in any ASCII letter case, as "bullet" is.
bool IsOwnFileOf(std::string_view name, std::int32_t k, std::string_view tail);

// The entries of the listing that are own files of bulletin n with this
// tail, in the spelling the directory holds; none when there is no such.
std::vector<std::string> OwnFilesIn(const TDirListing& listing, std::int32_t n,
                                    std::string_view tail);
// The variant's own files of bulletin n, as the store lists its directory.
std::vector<std::string> OwnFilesOf(const TStore& store, const TVariant& variant, std::int32_t n);

// Bulletin k's kept text in the listing of the kept texts' folder, by the
// same rule as a variant's own file with the tail ".txt", in the spelling
// the folder holds; none when the bulletin has no kept text.
std::optional<std::string> KeptTextName(const TDirListing& listing, std::int32_t k);

// quillpost's temporary name of a file name (without directory): the name
// behind kTemporaryPrefix. A file is staged under it beside its target.
std::string TemporaryName(std::string_view name);
// Whether the name begins with quillpost's temporary prefix.
bool HasTemporaryPrefix(std::string_view name);
// The name with the temporary prefix taken off, when it has one.
std::string_view WithoutTemporaryPrefix(std::string_view name);

}  // namespace quillpost
