// SPDX-License-Identifier: MIT

#include "store/listing.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "base/error.h"
#include "platform/platform.h"
#include "store/naming.h"

namespace quillpost {

namespace {

// The listing of a directory's entries: each bulletin number's names, and
// the other files.
TDirListing ListingFrom(std::vector<platform::TDirEntry>& entries) {
  TDirListing listing;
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
    if (numbers[i] > 0) {
      listing.Files[numbers[i]].push_back(std::move(entries[i].Name));
    } else if (entries[i].IsFile) {
      listing.OtherFiles.append(entries[i].Name).push_back('/');
    }
  }
  return listing;
}

// The listing taken now and kept, or the failure that left nothing kept.
platform::TSysStatus TakeListing(const TStore& store, std::string_view dir,
                                 const TDirListing*& listing) {
  platform::TDirContents contents = platform::ListDirectory(std::string(dir));
  // A folder that is not there holds no bulletins; one that cannot be read
  // may hold any, and must not pass for empty.
  if (contents.Status.IsFailed()) return contents.Status;
  listing = &(store.Dirs[std::string(dir)] = ListingFrom(contents.Entries));
  return contents.Status;
}

}  // namespace

const TDirListing* ReadableListingOf(const TStore& store, std::string_view dir) {
  const auto known = store.Dirs.find(dir);
  if (known != store.Dirs.end()) return &known->second;
  const TDirListing* listing = nullptr;
  (void)TakeListing(store, dir, listing);
  return listing;
}

const TDirListing& ListingOf(const TStore& store, const std::string& dir) {
  const auto known = store.Dirs.find(dir);
  if (known != store.Dirs.end()) return known->second;
  const TDirListing* listing = nullptr;
  const platform::TSysStatus status = TakeListing(store, dir, listing);
  if (listing == nullptr) Raise("Cannot list the directory " + dir + ": " + status.Reason + ".");
  return *listing;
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

bool ShowsOtherFile(const TDirListing& listing, std::string_view name) {
  const std::string_view others = listing.OtherFiles;
  std::size_t start = 0;
  while (start < others.size()) {
    const std::size_t end = others.find('/', start);
    if (platform::SameFileName(others.substr(start, end - start), name)) return true;
    start = end + 1;
  }
  return false;
}

std::vector<std::string>::const_iterator FindName(const std::vector<std::string>& names,
                                                  std::string_view name) {
  return std::find_if(names.begin(), names.end(), [&](const std::string& candidate) {
    return platform::SameFileName(candidate, name);
  });
}

}  // namespace quillpost
