// SPDX-License-Identifier: MIT

#include "commands/index_screens.h"

#include <optional>
#include <string_view>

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

std::string_view View(const TByteArray& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

TByteArray Screen(const TTheme& theme, const TVariant& index,
                  const std::vector<std::string>& titles) {
  const std::string path = IndexScreenPath(index);
  TByteArray content = RenderIndexScreen(theme, index, ReadFileText(index.BlankPath), titles);
  CheckScreenSize(content, path);
  return content;
}

// The kind of the plan's step that puts the screen in place.
std::optional<TStepKind> StepOf(const TPlan& plan, const TVariant& index) {
  const std::string name(platform::FileNameOf(IndexScreenPath(index)));
  for (const TDirPlan& dir : plan.Dirs) {
    if (dir.Dir != index.Dir) continue;
    for (const TStep& step : dir.Steps) {
      if (step.Kind != TStepKind::Remove && NameText(dir, step.To) == name) return step.Kind;
    }
  }
  return std::nullopt;
}

void RestoreScreen(const TTheme& theme, const TVariant& index, TStepKind made,
                   const std::vector<std::string>& titles) {
  const std::string path = IndexScreenPath(index);
  if (made == TStepKind::Place) {
    const platform::TSysStatus removed = platform::RemoveFile(path);
    if (removed.IsFailed()) Raise("Cannot delete " + path + ": " + removed.Reason + ".");
    return;
  }
  CommitStagedFile(StageFile(path, Screen(theme, index, titles)), TCommit::Replace);
}

}  // namespace

std::string RenderedTitle(const TStore& store, const std::vector<TRenderedBulletin>& rendered,
                          const TTheme& theme) {
  for (const TRenderedBulletin& bulletin : rendered) {
    if (bulletin.Theme == &theme)
      return BulletinTitle(store, View(bulletin.Content), *bulletin.Variant);
  }
  return std::string();
}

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
  for (std::size_t t = 0; t < themes.size(); ++t) {
    for (const TVariant& index : themes[t].Indexes) {
      StageFile(IndexScreenPath(index), Screen(themes[t], index, titles[t]),
                platform::TDataFlush::InSet);
    }
  }
}

void RestoreIndexScreens(const TThemeArr& themes, const TPlan& plan, const TBoardTitles& titles) {
  std::vector<std::string> dirs;
  for (std::size_t t = 0; t < themes.size(); ++t) {
    for (const TVariant& index : themes[t].Indexes) {
      const std::optional<TStepKind> step = StepOf(plan, index);
      // A staged screen still there was not put in place.
      if (!step || platform::FileStatus(TemporaryFileName(IndexScreenPath(index))).IsOk()) continue;
      RestoreScreen(themes[t], index, *step, titles[t]);
      dirs.push_back(index.Dir);
    }
  }
  SyncDirectories(dirs);
}

}  // namespace quillpost
