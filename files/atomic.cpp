// SPDX-License-Identifier: MIT

#include "files/atomic.h"

#include <algorithm>
#include <string_view>

#include "base/error.h"
#include "files/staged.h"
#include "platform/platform.h"

namespace quillpost {

std::string TemporaryFileName(const std::string& path) {
  std::string temporary = platform::ExtractFilePath(path);
  return temporary.append(kTemporaryPrefix).append(platform::ExtractFileName(path));
}

void WriteFileAtomic(const std::string& path, const TByteArray& content) {
  CommitStagedFile(StageFile(path, content), TCommit::Place);
}

namespace {

// A folder whose entries no flush reaches is said once in a run, at the
// first: the line is a warning about the run, not about each folder.
void WarnUnflushable(const std::string& dir) {
  static bool said = false;
  if (said) return;
  said = true;
  platform::WriteOutLine("quillpost: " + dir +
                         " cannot be flushed; a power cut may undo this change.");
  platform::FlushOut();
}

}  // namespace

void SyncDirectories(const std::vector<std::string>& dirs) {
  std::vector<std::string> distinct = dirs;
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  for (const std::string& dir : distinct) {
    const platform::TFlushStatus flushed = platform::SyncDirectory(dir);
    if (flushed.IsFailed())
      Raise("Cannot flush the directory " + dir + ": " + flushed.Reason + ".");
    if (flushed.IsUnsupported()) WarnUnflushable(dir);
  }
}

void EnsureDirectory(const std::string& dir) {
  if (platform::DirectoryIdentity(dir)) return;
  const platform::TSysStatus made = platform::MakeDirectory(dir);
  if (made.IsFailed()) Raise("Cannot create the directory " + dir + ": " + made.Reason + ".");
  const std::string_view bare =
      platform::EndsWithDelimiter(dir) ? std::string_view(dir).substr(0, dir.size() - 1) : dir;
  SyncDirectories({platform::ExtractFilePath(bare)});
}

}  // namespace quillpost
