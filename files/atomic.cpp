// SPDX-License-Identifier: MIT

#include "files/atomic.h"

#include <algorithm>
#include <string_view>

#include "base/error.h"
#include "platform/platform.h"

namespace quillpost {

std::string TemporaryFileName(const std::string& path) {
  std::string temporary = platform::ExtractFileDir(path);
  return temporary.append(kTemporaryPrefix).append(platform::ExtractFileName(path));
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
  SyncDirectories({platform::ExtractFileDir(bare)});
}

}  // namespace quillpost
