// The store's one listing per directory, taken when first needed.
#pragma once

#include <string>

#include "store/store.h"

namespace quillpost {

TDirListing& ListingOf(TStore& store, const std::string& dir);

}  // namespace quillpost
