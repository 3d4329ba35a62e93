// SPDX-License-Identifier: MIT

// preview FILE: the text rendered as new would render it into one screen
// of the next bulletin, and shown, so that the sysop sees it before any
// caller does. Nothing is written; like list it only waits while another
// run changes files, so it never sees a template half way.
#include <string_view>

#include "commands/commands.h"
#include "commands/locks.h"
#include "commands/rendering.h"
#include "commands/screen_view.h"
#include "config/loader.h"
#include "platform/platform.h"
#include "store/presence.h"
#include "store/store.h"

namespace quillpost {

void CommandPreview(const TScreenRequest& request) {
  THeldLock change;
  const TThemeArr themes = LoadThemesToRead(change);
  const TScreenChoice screen = ChooseScreen(themes, request);
  const TByteArray text = ReadBulletinText(request.Subject);

  // The number only names the bulletin in the size message, as new's would.
  const TStore store;
  const std::int32_t n = CountBulletins(store, themes.front()) + 1;
  const TTheme& theme = *screen.Theme;
  const TVariant& variant = *screen.Variant;
  const TReportText report = PrepareReportText(text, theme.Letters);
  const TByteArray bulletin = RenderVariant(theme, variant, report, n);
  WriteScreen(variant,
              std::string_view(reinterpret_cast<const char*>(bulletin.data()), bulletin.size()),
              request.Plain);
  // What the sysop should know before a caller sees it: always, since a
  // preview is for reading.
  for (const std::string& note : FitNotesOf(theme, variant, report))
    platform::WriteOutLine("quillpost: " + note);
}

}  // namespace quillpost
