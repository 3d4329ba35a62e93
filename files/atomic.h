// SPDX-License-Identifier: MIT

// Atomic creation of new files: the content is staged in a temporary file
// beside the target (files/staged.h) and renamed into place, so a reader
// never sees half a file; and the flushes of folders that make names
// durable. Content is never decoded here: bytes go in and out unchanged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"

namespace quillpost {

// What the name of a file staged beside its target begins with: the one
// temporary prefix of the program (the store's names, store/naming.h, are
// built on it).
inline constexpr std::string_view kTemporaryPrefix = ".quillpost-tmp.";

// Creates the file at `path` with exactly these bytes, through a temporary
// file beside it that is renamed into place. Never replaces an existing
// file; when the rename fails, the staged content stays under its temporary
// name for the operator to see.
void WriteFileAtomic(const std::string& path, const TByteArray& content);

// Where a file for `path` is staged: kTemporaryPrefix before its name.
std::string TemporaryFileName(const std::string& path);

// Makes the directory (its path ending in a delimiter) when it is not there,
// and flushes the folder that holds it, so that the new directory stays
// whatever is lost after. Raises "Cannot create the directory <dir>:
// <reason>." when it cannot be made, and as SyncDirectories when the flush
// fails.
void EnsureDirectory(const std::string& dir);

// Makes the directory entries of files created, renamed or removed in these
// directories durable, once per distinct directory. A flush that fails
// raises "Cannot flush the directory <dir>: <reason>." (the change is not
// known to be on disk, so whatever records it stays); a folder that cannot
// be flushed at all is said once in a run, in one line, and passed over.
void SyncDirectories(const std::vector<std::string>& dirs);

}  // namespace quillpost
