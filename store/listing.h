// SPDX-License-Identifier: MIT

// The store's one listing per directory, taken when first needed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/store.h"

namespace quillpost {

// For the queries.
const TDirListing& ListingOf(const TStore& store, const std::string& dir);
// The same, or null (nothing kept) when the directory cannot be read.
const TDirListing* ReadableListingOf(const TStore& store, std::string_view dir);
// For the changes, which keep the listing what the directory now holds.
TDirListing& ListingOf(TStore& store, const std::string& dir);

// The names that make bulletin n (0..999) present in the listing; none for
// a number above the highest present. The second one makes room for n, for
// a change that adds a name (n is one the callers have checked: 1..999).
const std::vector<std::string>& NamesOf(const TDirListing& listing, std::int32_t n);
std::vector<std::string>& NamesOf(TDirListing& listing, std::int32_t n);

// Whether the listing's other files (not bulletins) hold `name`, by
// SameFileName.
bool ShowsOtherFile(const TDirListing& listing, std::string_view name);

// The entry among `names` that is the file `name` (by SameFileName), or end.
std::vector<std::string>::const_iterator FindName(const std::vector<std::string>& names,
                                                  std::string_view name);

}  // namespace quillpost
