// SPDX-License-Identifier: MIT

// show N: bulletin N of one screen as the callers see it, read as it is on
// disk; show index: a theme's index screen the same way. Like list it reads
// only, and waits while another run changes files.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "commands/answers.h"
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

// The same messages as delete's answer; a theme without bulletins is said
// so.
void CheckShownNumber(std::int32_t n, const TTheme& theme, const TStore& store) {
  const std::int32_t count = CountBulletins(store, theme);
  if (count == 0) {
    Raise("There is no bulletin " + DecimalText(n) + "; theme \"" + theme.Name +
          "\" holds no bulletins.");
  }
  CheckBulletinNumber(n, count);
}

// The variant's own file of bulletin n by the one rule that the count and
// every change go by, in the spelling the folder holds (BULLET3.ANS copied
// from a Windows board): the usual spelling where the folder has it, or
// where it has none (the error then names that).
std::string ShownFilePath(const TStore& store, const TVariant& variant, std::int32_t n) {
  const std::string usual = BulletinName(n, variant.Tail);
  const std::vector<std::string> own = OwnFilesOf(store, variant, n);
  for (const std::string& name : own) {
    if (name == usual) return platform::JoinPath(variant.Dir, usual);
  }
  return platform::JoinPath(variant.Dir, own.empty() ? usual : own.front());
}

}  // namespace

void CommandShow(const TScreenRequest& request) {
  // The number as delete's answer is read, before anything is looked at.
  const std::int32_t n = ParseBulletinNumber(request.Subject);
  THeldLock change;
  const TThemeArr themes = LoadThemesToRead(change);
  const TScreenChoice screen = ChooseScreen(themes, request);
  const TStore store;
  CheckShownNumber(n, *screen.Theme, store);
  const TByteArray bytes = ReadFileText(ShownFilePath(store, *screen.Variant, n));
  WriteScreen(*screen.Variant,
              std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
              request.Plain);
}

void CommandShowIndex(const TScreenRequest& request) {
  THeldLock change;
  const TThemeArr themes = LoadThemesToRead(change);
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
