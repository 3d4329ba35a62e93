// SPDX-License-Identifier: MIT

#include "maker/files.h"

#include "base/error.h"
#include "config/loader.h"
#include "config/variants.h"
#include "files/atomic.h"
#include "files/durable.h"
#include "files/read.h"
#include "files/staged.h"
#include "platform/platform.h"
#include "text/strings.h"

namespace quillpost {

std::string ReadInput(const std::string& path) {
  const platform::TSysStatus status = platform::FileStatus(path);
  if (status.IsFailed()) platform::RaiseOpenFailure(path, status.Reason);
  if (status.IsMissing()) {
    if (platform::DirectoryIdentity(path)) Raise(path + " is a directory, not a file.");
    Raise("File not found: " + path);
  }
  std::optional<TByteArray> content = platform::ReadWholeFile(path, kMaxFileSize);
  if (!content) {
    Raise(path + " is larger than " + DecimalText(static_cast<std::int64_t>(kMaxFileSize)) +
          " bytes, the most a file may have here.");
  }
  return BytesToString(*content);
}

TArt ReadInputArt(const std::string& path, const std::optional<std::int32_t>& artWidth,
                  const std::optional<std::int32_t>& rows) {
  TArtReading reading;
  reading.Width = artWidth;
  TArt art = ReadArt(ReadInput(path), reading, path);
  if (rows) {
    while (static_cast<std::int32_t>(art.Screen.Rows.size()) < *rows) {
      art.Screen.Rows.push_back(BlankRow(art.Width));
    }
  }
  return art;
}

void CheckOutputName(const std::string& output, std::size_t k) {
  const std::string name = platform::ExtractFileName(output);
  const std::string expected = "*.blank" + std::string(VariantTails[k]);
  const std::size_t at = LowerAscii(name).find(".blank.");
  if (at == std::string::npos || name.substr(at + 6) != VariantTails[k]) {
    Raise("The output " + name + " is not named for its template: quillpost.ini takes this one (" +
          DecimalText(TailWidth(VariantTails[k])) + " columns, " +
          (IsAsciiTail(VariantTails[k]) ? "ASCII" : "ANSI") + ") only from a name " + expected +
          ".");
  }
}

void CheckOutputFree(const std::string& output, bool force, bool folderMade) {
  const std::string dir = platform::ExtractFilePath(output);
  if (!folderMade && !dir.empty() && !platform::DirectoryIdentity(dir)) {
    Raise("The output folder does not exist: " + dir);
  }
  const platform::TSysStatus status = platform::FileStatus(output);
  if (status.IsFailed()) platform::RaiseOpenFailure(output, status.Reason);
  if (status.IsOk() && !force) {
    Raise("The output file already exists: " + output + " (--force replaces it).");
  }
}

std::vector<std::string> MissingFolders(const std::string& dir) {
  std::vector<std::string> missing;
  std::string folder = dir;
  while (!folder.empty() && !platform::DirectoryIdentity(folder)) {
    missing.insert(missing.begin(), folder);
    std::string_view bare = folder;
    while (!bare.empty() && platform::EndsWithDelimiter(bare)) bare.remove_suffix(1);
    folder = platform::ExtractFilePath(bare);
  }
  return missing;
}

void MakeFolders(const std::vector<std::string>& folders) {
  // In full, so that the folder holding the outermost one has a name to flush.
  for (const std::string& folder : folders) EnsureDirectory(platform::FullPath(folder));
}

void PutTemplate(const std::string& path, const std::string& bytes) {
  const platform::TSysStatus status = platform::FileStatus(path);
  if (!status.IsOk()) {
    CommitStagedFile(StageFile(path, StringToBytes(bytes)), TCommit::Place);
    SyncFolderOf(path);
    return;
  }
  const std::string backup = path + ".bak";
  WriteFileDurably(backup, StringToBytes(ReadInput(path)));
  CommitStagedFileDurably(StageFile(path, StringToBytes(bytes)));
  const platform::TSysStatus removed = RemoveFileDurably(backup);
  if (removed.IsFailed()) Raise("Cannot remove " + backup + ": " + removed.Reason + ".");
}

}  // namespace quillpost
