// SPDX-License-Identifier: MIT

#include "commands/index_screens.h"

#include "base/error.h"
#include "config/variants.h"
#include "files/atomic.h"
#include "files/read.h"
#include "files/staged.h"
#include "platform/platform.h"
#include "render/index_screen.h"
#include "store/presence.h"
#include "store/titles.h"
#include "text/strings.h"

namespace quillpost {

namespace {

// An index screen is shown with show index, which reads it whole as any
// display file is read.
void CheckScreenSize(const TByteArray& content, const std::string& path) {
  if (content.size() <= kMaxFileSize) return;
  Raise("The index screen " + path + " would be " +
        DecimalText(static_cast<std::int64_t>(content.size())) + " bytes; the limit is " +
        DecimalText(static_cast<std::int64_t>(kMaxFileSize)) + " bytes.");
}

}  // namespace

TBoardTitles CurrentTitles(const TStore& store, const TThemeArr& themes) {
  TBoardTitles titles;
  titles.reserve(themes.size());
  for (const TTheme& theme : themes) {
    // A theme without an index needs no titles: reading them costs a file
    // per bulletin.
    const std::int32_t count = theme.Indexes.empty() ? 0 : CountBulletins(store, theme);
    titles.push_back(BulletinTitles(store, theme, count));
  }
  return titles;
}

void StageIndexScreens(const TThemeArr& themes, const TBoardTitles& titles) {
  std::vector<std::string> dirs;
  for (std::size_t t = 0; t < themes.size(); ++t) {
    for (const TVariant& index : themes[t].Indexes) {
      const std::string path = IndexScreenPath(index);
      const TByteArray content =
          RenderIndexScreen(themes[t], index, ReadFileText(index.BlankPath), titles[t]);
      CheckScreenSize(content, path);
      StageFile(path, content);
      dirs.push_back(index.Dir);
    }
  }
  SyncDirectories(dirs);
}

}  // namespace quillpost
