// SPDX-License-Identifier: MIT

#include "config/hints.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "config/variants.h"
#include "platform/platform.h"
#include "text/strings.h"

namespace quillpost {

namespace {

// Every key a theme's section may hold.
bool IsKnownKey(std::string_view key) {
  const std::string lower = LowerAscii(key);
  for (const auto* keys :
       {&BlankKeys, &Coord1Keys, &Coord2Keys, &IndexKeys, &IndexCoord1Keys, &IndexCoord2Keys}) {
    for (std::string_view known : *keys) {
      if (LowerAscii(known) == lower) return true;
    }
  }
  for (std::string_view known : {"IndexLine", "Wrap", "Letters"}) {
    if (LowerAscii(known) == lower) return true;
  }
  return false;
}

// The edits that turn one name into the other: a letter inserted, deleted
// or changed, or two neighbours swapped, each counting one.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

// The first two runs of digits of a value: what its writer meant as X and Y.
std::optional<std::array<std::string_view, 2>> TwoNumbers(std::string_view value) {
  std::array<std::string_view, 2> numbers;
  std::size_t found = 0;
  for (std::size_t i = 0; i < value.size() && found < numbers.size();) {
    if (value[i] < '0' || value[i] > '9') {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < value.size() && value[i] >= '0' && value[i] <= '9') ++i;
    numbers[found++] = value.substr(start, i - start);
  }
  if (found < numbers.size()) return std::nullopt;
  return numbers;
}

// What may be written as a number (a sign, a base prefix, the digits of
// any base), however large.
bool LooksLikeNumber(std::string_view text) {
  const std::string trimmed = TrimSpaces(text);
  return !trimmed.empty() &&
         trimmed.find_first_not_of("+-$&%xX0123456789abcdefABCDEF") == std::string::npos;
}

// Two numbers around the first comma (anything after a second one is
// ignored): a pair, whatever its range, which the error itself is about.
bool IsPair(std::string_view value) {
  const std::size_t comma = value.find(',');
  if (comma == std::string_view::npos) return false;
  std::string_view y = value.substr(comma + 1);
  y = y.substr(0, y.find(','));
  return LooksLikeNumber(value.substr(0, comma)) && LooksLikeNumber(y);
}

std::string WithoutTrailingDelimiters(std::string_view folder) {
  while (folder.size() > 1 && platform::EndsWithDelimiter(folder)) folder.remove_suffix(1);
  return std::string(folder);
}

}  // namespace

std::vector<std::string> MisspelledKeyHints(const std::vector<TIniKey>& keys,
                                            const std::string& section, std::string_view wanted) {
  std::vector<std::string> hints;
  const std::string lowerWanted = LowerAscii(wanted);
  for (const TIniKey& key : keys) {
    if (IsKnownKey(key.Name) || EditDistance(LowerAscii(key.Name), lowerWanted) > 2) continue;
    hints.push_back("\"" + key.Name + "\" in [" + section +
                    "] is no key quillpost knows; did you mean " + std::string(wanted) + "?");
  }
  return hints;
}

std::vector<std::string> CornerHints(const std::string& section, std::string_view key,
                                     std::string_view value) {
  if (value.empty() || IsPair(value)) return {};
  const std::optional<std::array<std::string_view, 2>> numbers = TwoNumbers(value);
  const std::string example =
      numbers ? std::string((*numbers)[0]) + "," + std::string((*numbers)[1]) : "3,6";
  return {std::string(key) + " of [" + section + "] is \"" + std::string(value) +
          "\"; write it as X,Y, e.g. " + std::string(key) + "=" + example + "."};
}

bool IsSystemProgramFolder(std::string_view folder) {
  std::string path = WithoutTrailingDelimiters(folder);
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path == "/usr/bin" || path == "/usr/local/bin") return true;
  // A folder of Program Files, "Program Files (x86)" among them, on any drive.
  const std::string lower = LowerAscii(path);
  for (std::size_t at = lower.find("/program files"); at != std::string::npos;
       at = lower.find("/program files", at + 1)) {
    const std::size_t end = at + std::string_view("/program files").size();
    if (end == lower.size() || lower[end] == '/' || lower.compare(end, 6, " (x86)") == 0) {
      return true;
    }
  }
  return false;
}

std::vector<std::string> MissingIniHints(const std::string& programFolder) {
  if (!IsSystemProgramFolder(programFolder) && platform::MayWriteInFolder(programFolder)) {
    return {};
  }
  return {
      "make a link to quillpost in the board's folder, beside its quillpost.ini, and run that "
      "(see \"Install on Linux\")."};
}

}  // namespace quillpost
