// SPDX-License-Identifier: MIT

#include "maker/section.h"

#include <algorithm>

#include "platform/platform.h"
#include "text/strings.h"

namespace quillpost {

void ShowNotes(const std::vector<std::string>& notes) {
  for (const std::string& note : notes) platform::WriteOutLine("; " + note);
}

std::string PrintedPath(const std::string& path, const std::optional<std::string>& ini) {
  const std::string iniPath = ini.value_or("quillpost.ini");
  if (platform::ExtractFilePath(iniPath).empty() && !platform::IsAbsolutePath(path)) return path;
  const std::string full = platform::FullPath(path);
  const std::string base = platform::ExtractFilePath(platform::FullPath(iniPath));
  if (full.size() > base.size() && full.compare(0, base.size(), base) == 0) {
    return full.substr(base.size());
  }
  return full;
}

std::string IniPath(const std::string& path, const std::optional<std::string>& ini) {
  std::string printed = PrintedPath(path, ini);
  std::replace(printed.begin(), printed.end(), '/', '\\');
  return printed;
}

void ShowIniLines(std::string_view fileKey, std::string_view coord1Key, std::string_view coord2Key,
                  const std::string& path, const std::optional<TArea>& area) {
  platform::WriteOutLine(std::string(fileKey) + "=" + path);
  if (!area) return;
  platform::WriteOutLine(std::string(coord1Key) + "=" + DecimalText(area->Left) + "," +
                         DecimalText(area->Top));
  platform::WriteOutLine(std::string(coord2Key) + "=" + DecimalText(area->Right) + "," +
                         DecimalText(area->Bottom));
}

}  // namespace quillpost
