// SPDX-License-Identifier: MIT

// Loading quillpost.ini into the themes it describes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "config/themes.h"
#include "platform/platform.h"

namespace quillpost {

// quillpost.ini in the directory of the running executable.
std::string IniFilePath();

// Whether a template file is there, as platform::FileStatus tells it; a
// command that knows the answer more cheaply gives its own way to ask.
using TFileCheck = std::function<platform::TSysStatus(const std::string& path)>;

// The load's first check: quillpost.ini is there, or the error that says
// where it belongs; one that the system cannot look at raises what a file
// that cannot be opened raises.
void CheckIniFileExists(const std::string& iniPath);

// Reads and validates the configuration; at least one theme or an error.
TThemeArr LoadThemes(const std::string& iniPath);
TThemeArr LoadThemes(const std::string& iniPath, const TFileCheck& templateStatus);

struct TCorner {
  std::int32_t X = 0;
  std::int32_t Y = 0;
};
// "X,Y" with X, Y >= 1; no value otherwise.
std::optional<TCorner> ParseCorner(std::string_view value);

}  // namespace quillpost
