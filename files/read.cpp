// SPDX-License-Identifier: MIT

#include "files/read.h"

#include <optional>

#include "base/error.h"
#include "platform/platform.h"

namespace quillpost {

TByteArray ReadFileText(const std::string& path) {
  const platform::TSysStatus status = platform::FileStatus(path);
  if (status.IsFailed()) platform::RaiseOpenFailure(path, status.Reason);
  if (status.IsMissing()) Raise("File not found: " + path);
  return ReadExistingFile(path);
}

TByteArray ReadExistingFile(const std::string& path) {
  std::optional<TByteArray> content = platform::ReadWholeFile(path, kMaxFileSize);
  if (!content) Raise("File exceeds the supported size: " + path);
  return std::move(*content);
}

void ReadListedFileInto(const std::string& path, platform::TFileBuffer& buffer) {
  if (!platform::ReadListedFile(path, kMaxFileSize, buffer)) {
    Raise("File exceeds the supported size: " + path);
  }
}

}  // namespace quillpost
