// SPDX-License-Identifier: MIT

// The journal's file: small, written and removed apart from the bulletin
// files, each step on disk before the call returns, so that the journal is
// whole on disk before the first change it records and gone only after the
// last.
#pragma once

#include <string>

#include "base/bytes.h"
#include "platform/platform.h"

namespace quillpost {

// Writes the file through a temporary file beside it (tmpPath, a leftover
// of an earlier run replaced), flushed to disk, renamed over the path in
// one step, and the folder's entries flushed. Raises "Unable to open file
// ..." or "Stream write error" when the temporary file cannot be written,
// "Cannot create the file: <path>: <reason>" when it cannot be renamed, and
// what SyncDirectories raises.
void WriteFileDurably(const std::string& path, const std::string& tmpPath, const TByteArray& bytes);
// The same for bytes made a part at a time (platform::WriteNewFileInParts).
void WriteFileDurably(const std::string& path, const std::string& tmpPath,
                      const platform::TNextPart& nextPart);

// Removes the file and flushes its folder's entries (also when the file was
// gone already: whoever removed it may not have made that durable). Missing
// when it was not there; a flush that fails raises as SyncDirectories does.
[[nodiscard]] platform::TSysStatus RemoveFileDurably(const std::string& path);

}  // namespace quillpost
