// SPDX-License-Identifier: MIT

// The kept texts: the bytes of the text file each bulletin was made from,
// kept beside quillpost.ini so that every bulletin can be rendered again
// when a theme's art changes or a theme is added. They are bulletin files
// like the others to the plans that change them (one folder, one name per
// bulletin), so they are created, renumbered, replaced and moved with the
// bulletins, all or nothing.
#pragma once

#include <cstdint>
#include <string>

namespace quillpost {

// "quillpost-texts" in the folder of quillpost.ini, ending in a delimiter.
std::string KeptTextsDir(const std::string& iniPath);

// The full path of bulletin n's kept text.
std::string KeptTextPath(const std::string& iniPath, std::int32_t n);

}  // namespace quillpost
