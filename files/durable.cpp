// SPDX-License-Identifier: MIT

#include "files/durable.h"

#include "base/error.h"
#include "files/atomic.h"

namespace quillpost {

namespace {

std::string FolderOf(const std::string& path) {
  const std::string dir = platform::ExtractFileDir(path);
  return dir.empty() ? std::string(".") : dir;
}

}  // namespace

void WriteFileDurably(const std::string& path, const std::string& tmpPath,
                      const TByteArray& bytes) {
  WriteFileDurably(path, tmpPath, platform::OnePart(bytes));
}

void WriteFileDurably(const std::string& path, const std::string& tmpPath,
                      const platform::TNextPart& nextPart) {
  // A leftover of a run that ended before its rename goes first; asked
  // for first, so that the usual run makes no removal it does not need.
  if (!platform::FileStatus(tmpPath).IsMissing()) {
    static_cast<void>(platform::RemoveFile(tmpPath));
  }
  platform::WriteNewFileInParts(tmpPath, nextPart);
  const platform::TSysStatus moved = platform::RenameReplacing(tmpPath, path);
  if (moved.IsMissing()) Raise("Cannot create the file: " + path + ": " + tmpPath + " is gone");
  if (moved.IsFailed()) Raise("Cannot create the file: " + path + ": " + moved.Reason);
  SyncDirectories({FolderOf(path)});
}

platform::TSysStatus RemoveFileDurably(const std::string& path) {
  const platform::TSysStatus removed = platform::RemoveFile(path);
  if (removed.IsFailed()) return removed;
  SyncDirectories({FolderOf(path)});
  return removed;
}

}  // namespace quillpost
