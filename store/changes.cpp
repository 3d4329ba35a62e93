#include "store/changes.h"

#include <vector>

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
  TNames& names = ListingOf(store, variant.Dir).Files[static_cast<std::size_t>(n)];
  WriteFileAtomic(BulletinFileName(variant.Dir, n, variant.Tail), content);
  names.push_back(BulletinName(n, variant.Tail));
}

bool RemoveBulletin(TStore& store, const TVariant& variant, std::int32_t n) {
  TNames& names = ListingOf(store, variant.Dir).Files[static_cast<std::size_t>(n)];
  if (!platform::RemoveFile(BulletinFileName(variant.Dir, n, variant.Tail))) return false;
  const auto found = FindName(names, BulletinName(n, variant.Tail));
  if (found != names.end()) names.erase(found);
  return true;
}

void RemoveBulletinEntries(TStore& store, const std::string& dir, std::int32_t n) {
  TNames& names = ListingOf(store, dir).Files[static_cast<std::size_t>(n)];
  TNames kept;
  for (std::string& name : names) {
    // A file that cannot be deleted stays; renumbering onto it fails later.
    if (!platform::RemoveFile(platform::JoinPath(dir, name))) kept.push_back(std::move(name));
  }
  names = std::move(kept);
}

bool RenameBulletin(TStore& store, const TVariant& variant, std::int32_t from, std::int32_t to) {
  TDirListing& listing = ListingOf(store, variant.Dir);
  TNames& source = listing.Files[static_cast<std::size_t>(from)];
  const auto found = FindName(source, BulletinName(from, variant.Tail));
  if (!platform::RenameNoReplace(BulletinFileName(variant.Dir, from, variant.Tail),
                                 BulletinFileName(variant.Dir, to, variant.Tail))) {
    return false;
  }
  if (found != source.end()) source.erase(found);
  listing.Files[static_cast<std::size_t>(to)].push_back(BulletinName(to, variant.Tail));
  return true;
}

}  // namespace quillpost
