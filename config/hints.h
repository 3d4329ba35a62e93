// SPDX-License-Identifier: MIT

// The hints that follow an error about quillpost.ini: what the sysop most
// likely meant, where the program can tell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/ini.h"

namespace quillpost {

// For a key the section needs and lacks: each key of the section that
// quillpost does not know and that is within two letters of it (a letter
// added, left out, changed, or two swapped, in any letter case).
std::vector<std::string> MisspelledKeyHints(const std::vector<TIniKey>& keys,
                                            const std::string& section, std::string_view wanted);

// For a corner whose value is no X,Y pair (a value of two numbers out of
// range is none of this): how to write it, with its own numbers where it
// has two.
std::vector<std::string> CornerHints(const std::string& section, std::string_view key,
                                     std::string_view value);

// Whether a program's folder is one of the system's, where no board's
// quillpost.ini belongs: /usr/bin, /usr/local/bin, or a folder of Program
// Files.
bool IsSystemProgramFolder(std::string_view folder);

// For a quillpost.ini missing beside a program in a system folder, or in
// a folder the user may not write to: run it through a link in the board's
// folder. None for any other folder.
std::vector<std::string> MissingIniHints(const std::string& programFolder);

}  // namespace quillpost
