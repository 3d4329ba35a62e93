// SPDX-License-Identifier: MIT

// Whole-file reading. Content is never decoded here: the bytes come back
// unchanged.
#pragma once

#include <cstdint>
#include <string>

#include "base/bytes.h"
#include "platform/platform.h"

namespace quillpost {

// Files above this size are refused; a file of exactly this size is read.
inline constexpr std::uint64_t kMaxFileSize = 4194304;

// The whole content of an existing file (not a directory). A file that the
// system cannot look at is no missing file: that raises the message of one
// that cannot be opened.
TByteArray ReadFileText(const std::string& path);

// ReadFileText without asking first whether the file exists, for a file that
// this run's directory listing has just shown: the listing has answered that
// already (list and delete read thousands of titles).
TByteArray ReadExistingFile(const std::string& path);

// ReadExistingFile for a file that this run's listing has shown, into a
// buffer that one read leaves to the next (platform::ReadListedFile): the
// file is not looked at before it is read.
void ReadListedFileInto(const std::string& path, platform::TFileBuffer& buffer);

}  // namespace quillpost
