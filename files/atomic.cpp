#include "files/atomic.h"

#include <algorithm>

#include "base/error.h"
#include "platform/platform.h"

namespace quillpost {

std::string TemporaryFileName(const std::string& path) {
  return platform::ExtractFileDir(path) + ".quillpost-tmp." + platform::ExtractFileName(path);
}

void PrepareFile(const std::string& path, const TByteArray& content) {
  const std::string temporary = TemporaryFileName(path);
  // A leftover of an earlier failed write, or anything planted there (a
  // symbolic link, dangling or not), goes first; the link itself is removed,
  // never its target. Whether something was there does not matter.
  static_cast<void>(platform::RemoveFile(temporary));
  platform::WriteNewFile(temporary, content);
}

void WriteFileAtomic(const std::string& path, const TByteArray& content) {
  PrepareFile(path, content);
  const platform::TSysStatus moved = platform::RenameNoReplace(TemporaryFileName(path), path);
  if (moved.IsOk()) return;
  Raise("Cannot create the file: " + path + ": " +
        (moved.IsMissing() ? TemporaryFileName(path) + " is not there" : moved.Reason));
}

void SyncDirectories(const std::vector<std::string>& dirs) {
  std::vector<std::string> distinct = dirs;
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  for (const std::string& dir : distinct) platform::SyncDirectory(dir);
}

}  // namespace quillpost
