// SPDX-License-Identifier: MIT

// show N: bulletin N of one screen as the callers see it, read as it is on
// disk; show index: a theme's index screen the same way. Like list it reads
// only, and waits while another run changes files.
#include <optional>
#include <string_view>

#include "base/error.h"
#include "commands/commands.h"
#include "commands/locks.h"
#include "commands/screen_view.h"
#include "config/loader.h"
#include "config/variants.h"
#include "files/read.h"
#include "platform/platform.h"
#include "store/naming.h"
#include "store/presence.h"
#include "store/store.h"
#include "text/strings.h"

namespace quillpost {

namespace {

// The same conversion as delete's answer, and the same messages.
std::int32_t BulletinNumber(const std::string& typed, const TTheme& theme, const TStore& store) {
  const std::optional<std::int32_t> number = StrictToInt(TrimSpaces(typed));
  if (!number) Raise("Not a bulletin number: \"" + typed + "\".");
  const std::int32_t count = CountBulletins(store, theme);
  if (count == 0) {
    Raise("There is no bulletin " + DecimalText(*number) + "; theme \"" + theme.Name +
          "\" holds no bulletins.");
  }
  if (*number < 1 || *number > count) {
    Raise("There is no bulletin " + DecimalText(*number) + " (existing: 1.." + DecimalText(count) +
          ").");
  }
  return *number;
}

}  // namespace

void CommandShow(const TScreenRequest& request) {
  const std::string iniPath = IniFilePath();
  THeldLock change;
  TakeReadingLock(change, iniPath);
  const TThemeArr themes = LoadThemes(iniPath);
  const TScreenChoice screen = ChooseScreen(themes, request);
  const TStore store;
  const std::int32_t n = BulletinNumber(request.Subject, *screen.Theme, store);
  const TByteArray bytes =
      ReadFileText(BulletinFileName(screen.Variant->Dir, n, screen.Variant->Tail));
  WriteScreen(*screen.Variant,
              std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
              request.Plain);
}

void CommandShowIndex(const TScreenRequest& request) {
  const std::string iniPath = IniFilePath();
  THeldLock change;
  TakeReadingLock(change, iniPath);
  const TThemeArr themes = LoadThemes(iniPath);
  const TScreenChoice screen = ChooseIndexScreen(themes, request);
  const std::string path = IndexScreenPath(*screen.Variant);
  const platform::TSysStatus status = platform::FileStatus(path);
  if (status.IsFailed()) platform::RaiseOpenFailure(path, status.Reason);
  if (status.IsMissing()) {
    Raise("The index screen " + path + " is not there yet; quillpost index writes it.");
  }
  const TByteArray bytes = ReadFileText(path);
  WriteScreen(*screen.Variant,
              std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
              request.Plain);
}

}  // namespace quillpost
