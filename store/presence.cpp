// Presence and counting, answered from the directory listings.
#include "store/listing.h"
#include "store/naming.h"

namespace quillpost {

TDirListing& ListingOf(TStore& store, const std::string& dir) {
  const auto known = store.Dirs.find(dir);
  if (known != store.Dirs.end()) return known->second;
  TDirListing& listing = store.Dirs[dir];
  for (platform::TDirEntry& entry : platform::ListDirectory(dir)) {
    if (entry.IsDirectory) continue;
    const std::int32_t n = BulletinNumberOf(entry.Name);
    if (n > 0) listing.Files[n].push_back(std::move(entry.Name));
  }
  return listing;
}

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
  std::int32_t n = 1;
  while (n <= kMaxBulletins && ThemeHasBulletin(store, theme, n)) ++n;
  return n - 1;
}

}  // namespace quillpost
