// Presence and counting, answered from the directory listings.
#include <array>
#include <vector>

#include "store/listing.h"
#include "store/naming.h"
#include "text/error.h"

namespace quillpost {

TDirListing& ListingOf(TStore& store, const std::string& dir) {
  const auto known = store.Dirs.find(dir);
  if (known != store.Dirs.end()) return known->second;
  platform::TDirContents contents = platform::ListDirectory(dir);
  // A folder that is not there holds no bulletins; one that cannot be read
  // may hold any, and must not pass for empty.
  if (contents.Status.IsFailed()) {
    Raise("Cannot list the directory " + dir + ": " + contents.Status.Reason + ".");
  }
  TDirListing& listing = store.Dirs[dir];
  std::vector<platform::TDirEntry>& entries = contents.Entries;
  // Two passes, so that each number's names get one allocation of their
  // exact size rather than a vector grown name by name.
  std::vector<std::int32_t> numbers(entries.size());
  std::array<std::uint32_t, kMaxBulletins + 1> counts{};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    numbers[i] = entries[i].IsDirectory ? 0 : BulletinNumberOf(entries[i].Name);
    ++counts[numbers[i]];
  }
  for (std::int32_t n = 1; n <= kMaxBulletins; ++n) listing.Files[n].reserve(counts[n]);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (numbers[i] > 0) listing.Files[numbers[i]].push_back(std::move(entries[i].Name));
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
