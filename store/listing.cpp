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

// The listing built as the directory is read: each bulletin name put after
// the others, in the order the system gives them, then the places ordered
// by number (a counting sort: the numbers are 1..999) and the names copied
// into a block in that order. A title's lookup then finds the names of its
// number side by side, and the next title's just after them, not scattered
// over a folder's hundred KiB of names that the files read in between have
// pushed out of the caches (a name's comparison cost more in misses than
// the copy costs).
struct TListingBuilder {
  TDirListing Listing;
  std::vector<TNameSpan> Arrived;
  std::array<std::uint32_t, kMaxBulletins + 1> Counts{};
  std::uint16_t Highest = 0;

  void Take(const platform::TDirEntryView& entry) {
    if (HasTemporaryPrefix(entry.Name)) {
      Listing.Temporaries.append(entry.Name).push_back('/');
      return;
    }
    const std::int32_t number = entry.IsDirectory ? 0 : BulletinNumberOf(entry.Name);
    if (number == 0) {
      if (entry.IsFile) Listing.OtherFiles.append(entry.Name).push_back('/');
      return;
    }
    const auto n = static_cast<std::uint16_t>(number);
    Arrived.push_back({static_cast<std::uint32_t>(Listing.Names.size()),
                       static_cast<std::uint16_t>(entry.Name.size()), n});
    Listing.Names.append(entry.Name);
    ++Counts[n];
    Highest = std::max(Highest, n);
  }

  TDirListing Finish() {
    if (Highest == 0) return std::move(Listing);
    std::vector<std::uint32_t>& byNumber = Listing.ByNumber;
    byNumber.assign(std::size_t{Highest} + 2, 0);
    for (std::size_t n = 1; n <= Highest; ++n) byNumber[n + 1] = byNumber[n] + Counts[n];
    // Each number's next free place, starting where its names begin.
    std::vector<std::uint32_t> next(byNumber.begin(), byNumber.end() - 1);
    Listing.Spans.resize(Arrived.size());
    for (const TNameSpan& span : Arrived) Listing.Spans[next[span.Number]++] = span;
    std::string ordered;
    ordered.reserve(Listing.Names.size());
    for (TNameSpan& span : Listing.Spans) {
      const std::uint32_t start = span.Start;
      span.Start = static_cast<std::uint32_t>(ordered.size());
      ordered.append(Listing.Names.data() + start, span.Size);
    }
    Listing.Names = std::move(ordered);
    return std::move(Listing);
  }
};

// The listing taken now and kept, or the failure that left nothing kept.
platform::TSysStatus TakeListing(const TStore& store, std::string_view dir,
                                 const TDirListing*& listing) {
  TListingBuilder builder;
  const platform::TSysStatus status = platform::VisitDirectory(
      std::string(dir), [&builder](const platform::TDirEntryView& entry) { builder.Take(entry); });
  // A folder that is not there holds no bulletins; one that cannot be read
  // may hold any, and must not pass for empty.
  if (status.IsFailed()) return status;
  listing = &(store.Dirs[std::string(dir)] = builder.Finish());
  return status;
}

// The listing kept for dir, or null.
const TDirListing* KnownListingOf(const TStore& store, std::string_view dir) {
  if (store.Last.Listing != nullptr && store.Last.Dir == dir) return store.Last.Listing;
  const auto known = store.Dirs.find(dir);
  if (known == store.Dirs.end()) return nullptr;
  store.Last.Dir.assign(dir);
  store.Last.Listing = &known->second;
  return store.Last.Listing;
}

}  // namespace

const TDirListing* ReadableListingOf(const TStore& store, std::string_view dir) {
  if (const TDirListing* known = KnownListingOf(store, dir)) return known;
  const TDirListing* listing = nullptr;
  (void)TakeListing(store, dir, listing);
  return listing;
}

const TDirListing& ListingOf(const TStore& store, const std::string& dir) {
  if (const TDirListing* known = KnownListingOf(store, dir)) return *known;
  const TDirListing* listing = nullptr;
  const platform::TSysStatus status = TakeListing(store, dir, listing);
  if (listing == nullptr) Raise("Cannot list the directory " + dir + ": " + status.Reason + ".");
  return *listing;
}

TListedNames NamesOf(const TDirListing& listing, std::int32_t n) {
  const auto slot = static_cast<std::size_t>(n);
  if (n < 0 || slot + 1 >= listing.ByNumber.size()) return TListedNames{};
  const TNameSpan* spans = listing.Spans.data();
  return TListedNames{listing.Names.data(), spans + listing.ByNumber[slot],
                      spans + listing.ByNumber[slot + 1]};
}

std::int32_t NextNumberAbove(const TDirListing& listing, std::int32_t n) {
  const std::vector<std::uint32_t>& byNumber = listing.ByNumber;
  for (auto slot = static_cast<std::size_t>(std::max(n, 0)) + 1; slot + 1 < byNumber.size();
       ++slot) {
    if (byNumber[slot + 1] != byNumber[slot]) return static_cast<std::int32_t>(slot);
  }
  return 0;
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

std::vector<std::string> TemporaryNamesOf(const TDirListing& listing) {
  std::vector<std::string> names;
  const std::string_view all = listing.Temporaries;
  for (std::size_t start = 0; start < all.size();) {
    const std::size_t end = all.find('/', start);
    names.emplace_back(all.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

bool HoldsName(const TListedNames& names, std::string_view name) {
  for (const std::string_view candidate : names) {
    if (platform::SameFileName(candidate, name)) return true;
  }
  return false;
}

}  // namespace quillpost
