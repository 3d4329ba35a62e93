#include "store/changes.h"

#include <vector>

#include "platform/platform.h"
#include "store/listing.h"
#include "store/naming.h"

namespace quillpost {

namespace {

using TNames = std::vector<std::string>;

}  // namespace

bool RemoveBulletin(TStore& store, const TVariant& variant, std::int32_t n) {
  TNames& names = NamesOf(ListingOf(store, variant.Dir), n);
  // A file someone else removed meanwhile is as gone as one removed here.
  if (platform::RemoveFile(BulletinFileName(variant.Dir, n, variant.Tail)).IsFailed()) return false;
  const auto found = FindName(names, BulletinName(n, variant.Tail));
  if (found != names.end()) names.erase(found);
  return true;
}

}  // namespace quillpost
