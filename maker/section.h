// SPDX-License-Identifier: MIT

// What the maker prints: notes as ini comments and the quillpost.ini lines
// of the templates it wrote, so that everything printed can be pasted.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "maker/template.h"

namespace quillpost {

void ShowNotes(const std::vector<std::string>& notes);

// The path as quillpost.ini at `ini` names it: relative to the ini's folder
// where it lies below it, else in full. Without --ini both are relative to
// the current folder, and a relative path stays as it was written.
std::string PrintedPath(const std::string& path, const std::optional<std::string>& ini);

// The same with the backslashes that quillpost.ini's own examples use.
std::string IniPath(const std::string& path, const std::optional<std::string>& ini);

// The file key and, with an area, its two corner keys: `fileKey=path`,
// `coord1Key=X,Y`, `coord2Key=X,Y`.
void ShowIniLines(std::string_view fileKey, std::string_view coord1Key, std::string_view coord2Key,
                  const std::string& path, const std::optional<TArea>& area);

}  // namespace quillpost
