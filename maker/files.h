// SPDX-License-Identifier: MIT

// The maker's files: the art it reads, the folders and templates it writes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "art/art.h"

namespace quillpost {

// A file's bytes, with the reasons an art file cannot be read said plainly.
std::string ReadInput(const std::string& path);

// The art file read, at `artWidth` when one is given, with blank rows
// below it up to `rows`.
TArt ReadInputArt(const std::string& path, const std::optional<std::int32_t>& artWidth,
                  const std::optional<std::int32_t>& rows);

// The output's name must say which variant `k` it is, as quillpost.ini
// checks: then the key printed for it is the key it is loaded under.
void CheckOutputName(const std::string& output, std::size_t k);

// Raises for an output that cannot be written: a folder that is not there
// (unless `folderMade`), an output that exists (unless `force`).
void CheckOutputFree(const std::string& output, bool force, bool folderMade = false);

// The folders of `dir` (ending in a delimiter) that are not there, the
// outermost first; empty when it is there.
std::vector<std::string> MissingFolders(const std::string& dir);

// Makes the folders, each flushed into the one that holds it.
void MakeFolders(const std::vector<std::string>& folders);

// Writes the template. One that is there is replaced in one step, once the
// new bytes are complete beside it; its old bytes are kept as <name>.bak
// until then.
void PutTemplate(const std::string& path, const std::string& bytes);

}  // namespace quillpost
