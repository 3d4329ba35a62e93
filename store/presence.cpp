#include "store/presence.h"

#include <vector>

#include "store/listing.h"

namespace quillpost {

bool BulletinExists(TStore& store, const std::string& dir, std::int32_t n) {
  if (n < 1 || n > kMaxBulletins) return false;
  return !ListingOf(store, dir).Files[n].empty();
}

bool ThemeHasBulletin(TStore& store, const TTheme& theme, std::int32_t n) {
  for (const TVariant& variant : theme.Variants) {
    if (BulletinExists(store, variant.Dir, n)) return true;
  }
  return false;
}

std::int32_t CountBulletins(TStore& store, const TTheme& theme) {
  // The theme's listings are looked up once, not once per number.
  std::vector<const TDirListing*> listings;
  for (const TVariant& variant : theme.Variants) listings.push_back(&ListingOf(store, variant.Dir));
  const auto holds = [&](std::int32_t n) {
    for (const TDirListing* listing : listings) {
      if (!listing->Files[n].empty()) return true;
    }
    return false;
  };
  std::int32_t n = 1;
  while (n <= kMaxBulletins && holds(n)) ++n;
  return n - 1;
}

}  // namespace quillpost
