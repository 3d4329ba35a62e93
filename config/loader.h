// Loading quillpost.ini into the themes it describes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "config/themes.h"

namespace quillpost {

// quillpost.ini in the directory of the running executable.
std::string IniFilePath();

// Whether a template file is there, as platform::FileExists tells it; a
// command that knows the answer more cheaply gives its own way to ask.
using TFileCheck = std::function<bool(const std::string& path)>;

// The load's first check: quillpost.ini is there, or the error that says
// where it belongs.
void CheckIniFileExists(const std::string& iniPath);

// Reads and validates the configuration; at least one theme or an error.
TThemeArr LoadThemes(const std::string& iniPath);
TThemeArr LoadThemes(const std::string& iniPath, const TFileCheck& templateExists);

bool IsAbsolutePath(std::string_view path);

struct TCorner {
  std::int32_t X = 0;
  std::int32_t Y = 0;
};
// "X,Y" with X, Y >= 1; no value otherwise.
std::optional<TCorner> ParseCorner(std::string_view value);

}  // namespace quillpost
