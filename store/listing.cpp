#include "store/listing.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "base/error.h"
#include "platform/platform.h"
#include "store/naming.h"

namespace quillpost {

const TDirListing& ListingOf(const TStore& store, const std::string& dir) {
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
  std::vector<std::size_t> numbers(entries.size());
  std::array<std::uint32_t, kMaxBulletins + 1> counts{};
  std::size_t highest = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::int32_t number = entries[i].IsDirectory ? 0 : BulletinNumberOf(entries[i].Name);
    numbers[i] = static_cast<std::size_t>(number);
    ++counts[numbers[i]];
    highest = std::max(highest, numbers[i]);
  }
  listing.Files.resize(highest + 1);
  for (std::size_t n = 1; n <= highest; ++n) listing.Files[n].reserve(counts[n]);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (numbers[i] > 0) listing.Files[numbers[i]].push_back(std::move(entries[i].Name));
  }
  return listing;
}

TDirListing& ListingOf(TStore& store, const std::string& dir) {
  return const_cast<TDirListing&>(ListingOf(std::as_const(store), dir));
}

const std::vector<std::string>& NamesOf(const TDirListing& listing, std::int32_t n) {
  static const std::vector<std::string> kNone;
  const auto slot = static_cast<std::size_t>(n);
  return n >= 0 && slot < listing.Files.size() ? listing.Files[slot] : kNone;
}

std::vector<std::string>& NamesOf(TDirListing& listing, std::int32_t n) {
  const auto slot = static_cast<std::size_t>(n);
  if (slot >= listing.Files.size()) listing.Files.resize(slot + 1);
  return listing.Files[slot];
}

std::vector<std::string>::const_iterator FindName(const std::vector<std::string>& names,
                                                  std::string_view name) {
  return std::find_if(names.begin(), names.end(), [&](const std::string& candidate) {
    return platform::SameFileName(candidate, name);
  });
}

}  // namespace quillpost
