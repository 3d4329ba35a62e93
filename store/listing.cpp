#include "store/listing.h"

#include <array>
#include <vector>

#include "platform/platform.h"
#include "store/naming.h"

namespace quillpost {

TDirListing& ListingOf(TStore& store, const std::string& dir) {
  const auto known = store.Dirs.find(dir);
  if (known != store.Dirs.end()) return known->second;
  TDirListing& listing = store.Dirs[dir];
  std::vector<platform::TDirEntry> entries = platform::ListDirectory(dir);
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

}  // namespace quillpost
