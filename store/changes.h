// The one change a run makes to the bulletin files outside a plan: new's
// take-back of the files of a bulletin it could not create. It keeps the
// run's listing what the directory now holds.
#pragma once

#include <cstdint>

#include "config/themes.h"
#include "store/store.h"

namespace quillpost {

// Removes a bulletin file that this run created (false when that failed;
// true when it was gone already).
bool RemoveBulletin(TStore& store, const TVariant& variant, std::int32_t n);

}  // namespace quillpost
