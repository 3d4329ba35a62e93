// SPDX-License-Identifier: MIT

#include "store/presence.h"

#include <vector>

#include "platform/platform.h"
#include "store/listing.h"
#include "store/naming.h"

namespace quillpost {

bool HasBulletin(const TStore& store, const TTheme& theme, std::int32_t n) {
  if (n < 1 || n > kMaxBulletins) return false;
  for (const TVariant& variant : theme.Variants) {
    if (!NamesOf(ListingOf(store, variant.Dir), n).empty()) return true;
  }
  return false;
}

bool HasBulletinFile(const TStore& store, const TVariant& variant, std::int32_t n) {
  if (n < 1 || n > kMaxBulletins) return false;
  return HoldsName(NamesOf(ListingOf(store, variant.Dir), n), BulletinName(n, variant.Tail));
}

std::int32_t CountBulletins(const TStore& store, const TTheme& theme) {
  // The theme's listings are looked up once, not once per number.
  std::vector<const TDirListing*> listings;
  for (const TVariant& variant : theme.Variants) listings.push_back(&ListingOf(store, variant.Dir));
  const auto holds = [&](std::int32_t n) {
    for (const TDirListing* listing : listings) {
      if (!NamesOf(*listing, n).empty()) return true;
    }
    return false;
  };
  std::int32_t n = 1;
  while (n <= kMaxBulletins && holds(n)) ++n;
  return n - 1;
}

platform::TSysStatus FileStatusListed(const TStore& store, const std::string& path) {
  // The folder as a variant's Dir names it: a template's full path has a
  // delimiter before its name.
  const std::string_view dir = platform::FileDirOf(path);
  const std::string_view name = platform::FileNameOf(path);
  // A name of bulletin form is kept among the bulletins, without its kind.
  if (platform::EndsWithDelimiter(dir) && BulletinNumberOf(name) == 0) {
    const TDirListing* listing = ReadableListingOf(store, dir);
    if (listing != nullptr && ShowsOtherFile(*listing, name)) return platform::TSysStatus{};
  }
  return platform::FileStatus(path);
}

}  // namespace quillpost
