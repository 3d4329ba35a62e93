// Presence and counting, answered from the directory listings.
#pragma once

#include <cstdint>
#include <string>

#include "config/themes.h"
#include "store/store.h"

namespace quillpost {

bool BulletinExists(TStore& store, const std::string& dir, std::int32_t n);
bool ThemeHasBulletin(TStore& store, const TTheme& theme, std::int32_t n);

// The length of the unbroken run 1, 2, 3, ... that the theme holds (0..999).
std::int32_t CountBulletins(TStore& store, const TTheme& theme);

}  // namespace quillpost
