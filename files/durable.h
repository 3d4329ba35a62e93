// SPDX-License-Identifier: MIT

// The journal's file: small, written and removed apart from the bulletin
// files, each step on disk before the call returns, so that the journal is
// whole on disk before the first change it records and gone only after the
// last.
#pragma once

#include <string>

#include "base/bytes.h"
#include "files/staged.h"
#include "platform/platform.h"

namespace quillpost {

// Commits a staged file over whatever stands at its path in one step and
// flushes the folder's entries. Raises as CommitStagedFile and
// SyncDirectories do; once the rename is made, a failing flush leaves the
// file under its name.
void CommitStagedFileDurably(const TStagedFile& file);

// Flushes the entries of the folder that holds `path`, as SyncDirectories.
void SyncFolderOf(const std::string& path);

// A file staged (files/staged.h, a leftover of an earlier run replaced),
// then committed durably: the two in one call.
void WriteFileDurably(const std::string& path, const platform::TNextPart& nextPart);
void WriteFileDurably(const std::string& path, const TByteArray& bytes);

// Removes the file and flushes its folder's entries (also when the file was
// gone already: whoever removed it may not have made that durable). Missing
// when it was not there; a flush that fails raises as SyncDirectories does.
[[nodiscard]] platform::TSysStatus RemoveFileDurably(const std::string& path);

}  // namespace quillpost
