// SPDX-License-Identifier: MIT

#include "commands/leftovers.h"

#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "store/listing.h"
#include "store/texts.h"
#include "text/strings.h"

namespace quillpost {

namespace {

// Each folder once, in the order the themes name them, then the index
// templates', the kept texts' and the ini's.
std::vector<std::string> BoardFolders(const TThemeArr& themes, const std::string& iniPath) {
  std::vector<std::string> dirs;
  const auto add = [&dirs](const std::string& dir) {
    for (const std::string& known : dirs) {
      if (known == dir) return;
    }
    dirs.push_back(dir);
  };
  for (const TTheme& theme : themes) {
    for (const TVariant& variant : theme.Variants) add(variant.Dir);
  }
  // An index template may lie in a folder of its own, where its screen is
  // staged.
  for (const TTheme& theme : themes) {
    for (const TVariant& index : theme.Indexes) add(index.Dir);
  }
  add(KeptTextsDir(iniPath));
  // The ini's folder: the journal is written there through a temporary
  // file of its own, which a run stopped in that write leaves.
  add(platform::ExtractFilePath(iniPath));
  return dirs;
}

// A folder that cannot be listed, or an entry that will not go, is left
// for the run itself to meet: the leftovers are no reason to stop it. The
// names come from the store's listing of the folder, which the run takes
// anyway, so looking for them costs no reading of a folder more.
std::int64_t RemoveIn(const TStore& store, const std::string& dir) {
  const TDirListing* listing = ReadableListingOf(store, dir);
  if (listing == nullptr) return 0;
  std::int64_t removed = 0;
  // RemoveFile takes a link itself; a folder of that name it refuses.
  for (const std::string& name : TemporaryNamesOf(*listing)) {
    if (platform::RemoveFile(platform::JoinPath(dir, name)).IsOk()) ++removed;
  }
  return removed;
}

}  // namespace

void RemoveLeftovers(const TStore& store, const TThemeArr& themes, const std::string& iniPath) {
  std::int64_t removed = 0;
  for (const std::string& dir : BoardFolders(themes, iniPath)) removed += RemoveIn(store, dir);
  if (removed == 0) return;
  platform::WriteOutLine("quillpost: removed " + DecimalText(removed) +
                         " temporary files left by an interrupted run.");
}

}  // namespace quillpost
