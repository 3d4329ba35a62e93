// SPDX-License-Identifier: MIT

#include "store/changes.h"

#include <vector>

#include "base/error.h"
#include "files/atomic.h"
#include "platform/platform.h"
#include "store/listing.h"
#include "store/naming.h"

namespace quillpost {

namespace {

using TNames = std::vector<std::string>;

}  // namespace

void WriteBulletin(TStore& store, const TVariant& variant, std::int32_t n,
                   const TByteArray& content) {
  TNames& names = NamesOf(ListingOf(store, variant.Dir), n);
  WriteFileAtomic(BulletinFileName(variant.Dir, n, variant.Tail), content);
  names.push_back(BulletinName(n, variant.Tail));
}

bool RemoveBulletin(TStore& store, const TVariant& variant, std::int32_t n) {
  TNames& names = NamesOf(ListingOf(store, variant.Dir), n);
  // A file someone else removed meanwhile is as gone as one removed here.
  if (platform::RemoveFile(BulletinFileName(variant.Dir, n, variant.Tail)).IsFailed()) return false;
  const auto found = FindName(names, BulletinName(n, variant.Tail));
  if (found != names.end()) names.erase(found);
  return true;
}

void RemoveBulletinEntries(TStore& store, const std::string& dir, std::int32_t n) {
  TNames& names = NamesOf(ListingOf(store, dir), n);
  for (std::size_t done = 0; done < names.size(); ++done) {
    // A file that stays would be reported later, if at all, as a rename
    // that failed onto it; the operator needs the real cause. The names
    // deleted so far leave the listing, the rest stay in it.
    const std::string path = platform::JoinPath(dir, names[done]);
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
  TNames& source = NamesOf(listing, from);
  const auto found = FindName(source, BulletinName(from, variant.Tail));
  if (!platform::RenameNoReplace(BulletinFileName(variant.Dir, from, variant.Tail),
                                 BulletinFileName(variant.Dir, to, variant.Tail))
           .IsOk()) {
    return false;
  }
  if (found != source.end()) source.erase(found);
  // Taken after the erase: making room for `to` may move `source`.
  NamesOf(listing, to).push_back(BulletinName(to, variant.Tail));
  return true;
}

}  // namespace quillpost
