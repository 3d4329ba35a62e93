// SPDX-License-Identifier: MIT

// A directory's entries as a list, from the visit every implementation of
// the seam gives.
#include "platform/platform.h"

namespace quillpost::platform {

TDirContents ListDirectory(const std::string& dir) {
  TDirContents contents;
  // Room for the few dozen entries of a usual folder at once, rather than
  // growing through eight sizes to get there.
  contents.Entries.reserve(64);
  contents.Status = VisitDirectory(dir, [&contents](const TDirEntryView& entry) {
    contents.Entries.push_back(TDirEntry{std::string(entry.Name), entry.IsDirectory, entry.IsFile});
  });
  // A listing cut short is no listing: the names it lacks may be bulletins.
  if (contents.Status.IsFailed()) contents.Entries.clear();
  return contents;
}

}  // namespace quillpost::platform
