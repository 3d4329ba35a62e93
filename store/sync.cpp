// SPDX-License-Identifier: MIT

#include "store/sync.h"

#include <algorithm>

#include "base/error.h"
#include "platform/platform.h"
#include "store/listing.h"
#include "store/presence.h"
#include "text/strings.h"

namespace quillpost {

namespace {

// The lowest number above count that the theme holds, or 0: the lowest
// that any of its listings holds there, from the numbers they hold.
std::int32_t FirstExtraBulletin(const TStore& store, const TTheme& theme, std::int32_t count) {
  std::int32_t first = 0;
  for (const TVariant& variant : theme.Variants) {
    const std::int32_t above = NextNumberAbove(ListingOf(store, variant.Dir), count);
    if (above != 0 && (first == 0 || above < first)) first = above;
  }
  return first;
}

// Raises when the theme holds a bulletin above its unbroken run.
void CheckNoExtraBulletin(const TStore& store, const TTheme& theme, std::int32_t count,
                          const std::vector<std::string>& hints) {
  if (const std::int32_t extra = FirstExtraBulletin(store, theme, count)) {
    Raise("Theme \"" + theme.Name + "\" has extra bulletin files above " + DecimalText(count) +
              " (bulletin " + DecimalText(extra) +
              "); the themes are out of sync. Bulletins must form the 1.." + DecimalText(count) +
              " run; fix this manually first.",
          hints);
  }
}

[[noreturn]] void RaiseCountsDiffer(const TTheme& reference, std::int32_t expected,
                                    const TTheme& theme, std::int32_t count,
                                    const std::vector<std::string>& hints) {
  Raise("Themes are out of sync: \"" + reference.Name + "\" has " + DecimalText(expected) +
            " bulletins, \"" + theme.Name + "\" has " + DecimalText(count) +
            ". Fix this manually first.",
        hints);
}

}  // namespace

void CheckThemesInSync(const TStore& store, const TThemeArr& themes,
                       const std::vector<std::string>& hints) {
  std::int32_t reference = -1;
  for (const TTheme& theme : themes) {
    const std::int32_t count = CountBulletins(store, theme);
    CheckNoExtraBulletin(store, theme, count, hints);
    if (reference < 0) {
      reference = count;
    } else if (count != reference) {
      RaiseCountsDiffer(themes.front(), reference, theme, count, hints);
    }
  }
}

std::vector<const TTheme*> ThemesToFill(const TStore& store, const TThemeArr& themes) {
  std::vector<const TTheme*> empty;
  std::int32_t full = 0;
  for (const TTheme& theme : themes) {
    const std::int32_t count = CountBulletins(store, theme);
    if (FirstExtraBulletin(store, theme, count) != 0) return {};
    if (count == 0) {
      empty.push_back(&theme);
    } else if (full != 0 && count != full) {
      return {};
    } else {
      full = count;
    }
  }
  return full == 0 ? std::vector<const TTheme*>{} : empty;
}

void CheckThemesInSyncOrEmpty(const TStore& store, const TThemeArr& themes,
                              const std::vector<std::string>& hints) {
  // Measured against the fullest theme, which need not be the first: the
  // theme just added may stand anywhere in quillpost.ini.
  const TTheme* fullest = &themes.front();
  std::int32_t most = 0;
  for (const TTheme& theme : themes) {
    const std::int32_t count = CountBulletins(store, theme);
    if (count > most) {
      most = count;
      fullest = &theme;
    }
  }
  for (const TTheme& theme : themes) {
    const std::int32_t count = CountBulletins(store, theme);
    CheckNoExtraBulletin(store, theme, count, hints);
    if (count != 0 && count != most) RaiseCountsDiffer(*fullest, most, theme, count, hints);
  }
}

std::int32_t FullestCount(const TStore& store, const TThemeArr& themes) {
  std::int32_t most = 0;
  for (const TTheme& theme : themes) most = std::max(most, CountBulletins(store, theme));
  return most;
}

namespace {

struct TThemeDir {
  std::string Dir;
  std::optional<platform::TFileIdentity> Identity;
};

// Each directory of the theme once, in the order of its first variant: a
// theme's variants mostly share one folder, and the same path names the
// same folder.
std::vector<TThemeDir> DirsOf(const TTheme& theme) {
  std::vector<TThemeDir> dirs;
  for (const TVariant& variant : theme.Variants) {
    const bool seen = std::any_of(dirs.begin(), dirs.end(),
                                  [&](const TThemeDir& dir) { return dir.Dir == variant.Dir; });
    if (!seen) dirs.push_back(TThemeDir{variant.Dir, platform::DirectoryIdentity(variant.Dir)});
  }
  return dirs;
}

bool SameDirectory(const TThemeDir& a, const TThemeDir& b) {
  if (a.Identity && b.Identity) return *a.Identity == *b.Identity;
  return a.Dir == b.Dir;
}

}  // namespace

void CheckThemesOwnDirectories(const TThemeArr& themes) {
  std::vector<std::vector<TThemeDir>> dirs;
  for (const TTheme& theme : themes) dirs.push_back(DirsOf(theme));
  for (std::size_t first = 0; first < themes.size(); ++first) {
    for (std::size_t second = first + 1; second < themes.size(); ++second) {
      for (const TThemeDir& mine : dirs[first]) {
        for (const TThemeDir& theirs : dirs[second]) {
          if (!SameDirectory(mine, theirs)) continue;
          Raise("Themes \"" + themes[first].Name + "\" and \"" + themes[second].Name +
                "\" share the directory " + mine.Dir +
                "; every theme needs directories of its own.");
        }
      }
    }
  }
}

}  // namespace quillpost
