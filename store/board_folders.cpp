// SPDX-License-Identifier: MIT

#include "store/board_folders.h"

#include <optional>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "store/board_dirs.h"

namespace quillpost {

namespace {

std::vector<std::string> BoardFolders(const TThemeArr& themes, const std::string& iniPath) {
  std::vector<std::string> folders;
  for (TBoardDir& dir : BoardDirsOf(themes, iniPath)) folders.push_back(std::move(dir.Dir));
  for (const TTheme& theme : themes) {
    for (const TVariant& index : theme.Indexes) folders.push_back(index.Dir);
  }
  return folders;
}

bool IsSpeltAsOneOf(const std::string& dir, const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    if (folder == dir) return true;
  }
  return false;
}

}  // namespace

std::string ForeignFolder(const TPlan& plan, const TThemeArr& themes, const std::string& iniPath) {
  const std::vector<std::string> folders = BoardFolders(themes, iniPath);
  // Looked up only when a spelling differs: a journal of this board's own
  // names its folders as the configuration resolves them.
  std::optional<std::vector<platform::TFileIdentity>> identities;
  for (const TDirPlan& dir : plan.Dirs) {
    if (IsSpeltAsOneOf(dir.Dir, folders)) continue;
    if (!identities) {
      identities.emplace();
      for (const std::string& folder : folders) {
        if (const std::optional<platform::TFileIdentity> id = platform::DirectoryIdentity(folder))
          identities->push_back(*id);
      }
    }
    const std::optional<platform::TFileIdentity> id = platform::DirectoryIdentity(dir.Dir);
    bool own = false;
    for (const platform::TFileIdentity& folder : *identities) own = own || (id && *id == folder);
    if (!own) return dir.Dir;
  }
  return "";
}

}  // namespace quillpost
