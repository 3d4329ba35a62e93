// Every change to the bulletin files goes through here, so that the run's
// listings stay what the directories now hold.
#include <algorithm>

#include "store/listing.h"
#include "store/naming.h"
#include "text/error.h"
#include "text/files.h"

namespace quillpost {

namespace {

using TNames = std::vector<std::string>;

TNames::iterator FindName(TNames& names, std::string_view name) {
  return std::find_if(names.begin(), names.end(), [&](const std::string& candidate) {
    return platform::SameFileName(candidate, name);
  });
}

}  // namespace

bool VariantHasFile(TStore& store, const TVariant& variant, std::int32_t n) {
  if (n < 1 || n > kMaxBulletins) return false;
  TNames& names = ListingOf(store, variant.Dir).Files[n];
  return FindName(names, BulletinName(n, variant.Tail)) != names.end();
}

void WriteBulletin(TStore& store, const TVariant& variant, std::int32_t n,
                   const TByteArray& content) {
  TNames& names = ListingOf(store, variant.Dir).Files[n];
  WriteFileAtomic(BulletinFileName(variant.Dir, n, variant.Tail), content);
  names.push_back(BulletinName(n, variant.Tail));
}

bool RemoveBulletin(TStore& store, const TVariant& variant, std::int32_t n) {
  TNames& names = ListingOf(store, variant.Dir).Files[n];
  // A file someone else removed meanwhile is as gone as one removed here.
  if (platform::RemoveFile(BulletinFileName(variant.Dir, n, variant.Tail)).IsFailed()) return false;
  const auto found = FindName(names, BulletinName(n, variant.Tail));
  if (found != names.end()) names.erase(found);
  return true;
}

void DeleteBulletinEntries(TStore& store, const std::string& dir, std::int32_t n) {
  TNames& names = ListingOf(store, dir).Files[n];
  for (std::size_t done = 0; done < names.size(); ++done) {
    // A file that stays would be reported later, if at all, as a rename
    // that failed onto it; the operator needs the real cause. The names
    // deleted so far leave the listing, the rest stay in it.
    const std::string path = dir + names[done];
    const platform::TSysStatus status = platform::RemoveFile(path);
    if (status.IsFailed()) {
      names.erase(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(done));
      Raise("Cannot delete " + path + ": " + status.Reason + ".");
    }
  }
  names.clear();
}

bool RenameBulletin(TStore& store, const TVariant& variant, std::int32_t from, std::int32_t to) {
  TDirListing& listing = ListingOf(store, variant.Dir);
  TNames& source = listing.Files[from];
  const auto found = FindName(source, BulletinName(from, variant.Tail));
  if (!platform::RenameNoReplace(BulletinFileName(variant.Dir, from, variant.Tail),
                                 BulletinFileName(variant.Dir, to, variant.Tail))
           .IsOk()) {
    return false;
  }
  if (found != source.end()) source.erase(found);
  listing.Files[to].push_back(BulletinName(to, variant.Tail));
  return true;
}

}  // namespace quillpost
