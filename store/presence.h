// Presence and counting, answered from the directory listings.
#pragma once

#include <cstdint>

#include "config/themes.h"
#include "store/store.h"

namespace quillpost {

// Whether any directory of the theme holds bulletin n: an entry of any tail
// (bullet3.bak too) makes it present.
bool HasBulletin(const TStore& store, const TTheme& theme, std::int32_t n);

// Whether the variant's own file of bulletin n exists.
bool HasBulletinFile(const TStore& store, const TVariant& variant, std::int32_t n);

// The length of the unbroken run 1, 2, 3, ... that the theme holds (0..999).
std::int32_t CountBulletins(const TStore& store, const TTheme& theme);

}  // namespace quillpost
