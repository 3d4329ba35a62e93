// SPDX-License-Identifier: MIT

#include "files/durable.h"

#include "base/error.h"
#include "files/atomic.h"

namespace quillpost {

namespace {

std::string FolderOf(const std::string& path) {
  const std::string dir = platform::ExtractFilePath(path);
  return dir.empty() ? std::string(".") : dir;
}

}  // namespace

void SyncFolderOf(const std::string& path) { SyncDirectories({FolderOf(path)}); }

void CommitStagedFileDurably(const TStagedFile& file) {
  CommitStagedFile(file, TCommit::Replace);
  SyncFolderOf(file.Path);
}

void WriteFileDurably(const std::string& path, const platform::TNextPart& nextPart) {
  CommitStagedFileDurably(StageFileInParts(path, nextPart));
}

void WriteFileDurably(const std::string& path, const TByteArray& bytes) {
  WriteFileDurably(path, platform::OnePart(bytes));
}

platform::TSysStatus RemoveFileDurably(const std::string& path) {
  const platform::TSysStatus removed = platform::RemoveFile(path);
  if (removed.IsFailed()) return removed;
  SyncFolderOf(path);
  return removed;
}

}  // namespace quillpost
