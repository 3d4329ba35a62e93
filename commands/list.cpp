// SPDX-License-Identifier: MIT

// list: every theme's bulletins with their titles. The themes need not be in
// step; each is counted and shown by itself.
#include "commands/commands.h"
#include "commands/locks.h"
#include "commands/recovery.h"
#include "config/loader.h"
#include "platform/platform.h"
#include "store/presence.h"
#include "store/store.h"
#include "store/titles.h"
#include "text/strings.h"

namespace quillpost {

namespace {

void ListTheme(const TStore& store, const TTheme& theme) {
  platform::WriteOutLine(theme.Name + ":");
  const std::int32_t count = CountBulletins(store, theme);
  if (count == 0) {
    platform::WriteOutLine("  (no bulletins)");
    return;
  }
  for (std::int32_t n = 1; n <= count; ++n) {
    const std::string title = ReadBulletinTitle(store, theme, n);
    // The line is put together by the console layer, from its pieces: one
    // line per bulletin.
    const std::string number = DecimalText(n);
    if (title.empty()) {
      platform::WriteOutLine({{"  "}, {number}, {": (no title)"}});
    } else {
      // Titles are display-file bytes (CP437); the console layer shows them
      // in the console's own character set.
      platform::WriteOutLine({{"  "}, {number}, {": "}, {title, platform::TCharset::Cp437}});
    }
  }
}

}  // namespace

// While a change is being made, list waits for its end: it shows the
// bulletins as they were before it or as they are after it, never half way.
// The configuration's check that every template is there is answered from
// the listings of the template folders, which hold the bulletins and are
// listed for them anyway, so they are taken once the change lock is held.
void CommandList() {
  const std::string iniPath = IniFilePath();
  THeldLock change;
  const std::string boardIni = TakeReadingLock(change, iniPath);
  TStore store;
  const TThemeArr themes = LoadThemes(
      iniPath, [&store](const std::string& path) { return FileStatusListed(store, path); });
  for (const TTheme& theme : themes) ListTheme(store, theme);
  const std::string note = InterruptedChangeNote(boardIni, themes);
  if (!note.empty()) platform::WriteOutLine(note);
}

}  // namespace quillpost
