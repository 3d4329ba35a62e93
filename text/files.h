// Whole-file reading and atomic creation of new files. Content is never
// decoded here: bytes go in and out unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text/bytes.h"

namespace quillpost {

// Files above this size are refused; a file of exactly this size is read.
inline constexpr std::uint64_t kMaxFileSize = 4194304;

// The whole content of an existing file (not a directory).
TByteArray ReadFileText(const std::string& path);

// ReadFileText for a file that this run's directory listing has just shown
// as a file: the listing has answered whether it exists, so it is not asked
// again (list and delete read thousands of titles).
TByteArray ReadListedFile(const std::string& path);

// Creates the file at `path` with exactly these bytes, through a temporary
// file beside it that is renamed into place. Never replaces an existing file.
void WriteFileAtomic(const std::string& path, const TByteArray& content);

// Where WriteFileAtomic stages the content for `path`.
std::string TemporaryFileName(const std::string& path);

// Makes the directory entries of files created in these directories durable,
// once per distinct directory.
void SyncDirectories(const std::vector<std::string>& dirs);

// Removes a UTF-8 byte-order mark at the very start.
void StripUtf8Bom(TByteArray& content);

}  // namespace quillpost
