// The store's one listing per directory, taken when first needed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/store.h"

namespace quillpost {

// For the queries.
const TDirListing& ListingOf(const TStore& store, const std::string& dir);
// For the changes, which keep the listing what the directory now holds.
TDirListing& ListingOf(TStore& store, const std::string& dir);

// The entry among `names` that is the file `name` (by SameFileName), or end.
std::vector<std::string>::const_iterator FindName(const std::vector<std::string>& names,
                                                  std::string_view name);

}  // namespace quillpost
