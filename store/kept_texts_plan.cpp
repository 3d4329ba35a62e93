// SPDX-License-Identifier: MIT

#include "store/kept_texts_plan.h"

#include <optional>
#include <vector>

#include "base/error.h"
#include "files/atomic.h"
#include "files/staged.h"
#include "platform/platform.h"
#include "store/listing.h"
#include "store/moving.h"
#include "store/naming.h"
#include "store/texts.h"

namespace quillpost {

namespace {

// The text prepared under the temporary name of bulletin n's text, put into
// place: over the text that stands there, or where none does.
void AddPlacement(TPlan& plan, const TStore& store, const std::string& iniPath, std::int32_t n) {
  const std::string dir = KeptTextsDir(iniPath);
  const std::string name = BulletinName(n, kKeptTextTail);
  const std::optional<std::string> standing = KeptTextName(ListingOf(store, dir), n);
  TDirPlan& own = DirPlanOf(plan, dir);
  if (standing) {
    AddStep(own, TStepKind::Replace, TemporaryName(name), *standing);
  } else {
    AddStep(own, TStepKind::Place, TemporaryName(name), name);
  }
}

struct TNumberedText {
  std::int32_t Number;
  std::string Name;
};

}  // namespace

void AddKeptTextCreation(TPlan& plan, const TStore& store, const std::string& iniPath,
                         std::int32_t n) {
  AddPlacement(plan, store, iniPath, n);
}

void AddKeptTextReplacement(TPlan& plan, const TStore& store, const std::string& iniPath,
                            std::int32_t n) {
  AddPlacement(plan, store, iniPath, n);
}

void AddKeptTextDeletion(TPlan& plan, const TStore& store, const std::string& iniPath,
                         std::int32_t n, std::int32_t count) {
  const std::string dir = KeptTextsDir(iniPath);
  const TDirListing& listing = ListingOf(store, dir);
  const std::optional<std::string> deleted = KeptTextName(listing, n);
  std::vector<TNumberedText> above;
  for (std::int32_t k = n + 1; k <= count; ++k) {
    if (std::optional<std::string> name = KeptTextName(listing, k)) above.push_back({k, *name});
  }
  if (!deleted && above.empty()) return;
  TDirPlan& own = DirPlanOf(plan, dir);
  if (deleted) AddStep(own, TStepKind::Remove, *deleted);
  for (const TNumberedText& text : above) {
    AddStep(own, TStepKind::Rename, text.Name, Renumbered(text.Name, text.Number, text.Number - 1));
  }
}

// Number by number from n's neighbour towards m, so that each target was
// freed by the step before it (or never held a text).
void AddKeptTextMove(TPlan& plan, const TStore& store, const std::string& iniPath, std::int32_t n,
                     std::int32_t m) {
  const std::string dir = KeptTextsDir(iniPath);
  const TDirListing& listing = ListingOf(store, dir);
  const std::optional<std::string> moving = KeptTextName(listing, n);
  const std::int32_t towards = n < m ? -1 : 1;
  std::vector<TNumberedText> between;
  for (std::int32_t k = n - towards; k != m - towards; k -= towards) {
    if (std::optional<std::string> name = KeptTextName(listing, k)) between.push_back({k, *name});
  }
  if (!moving && between.empty()) return;
  TDirPlan& own = DirPlanOf(plan, dir);
  if (moving) AddStep(own, TStepKind::Rename, *moving, TemporaryName(*moving));
  AddStep(own, TStepKind::Rename, MoveMarker(n), MoveMarker(m));
  for (const TNumberedText& text : between) {
    AddStep(own, TStepKind::Rename, text.Name,
            Renumbered(text.Name, text.Number, text.Number + towards));
  }
  if (moving) {
    AddStep(own, TStepKind::Rename, TemporaryName(*moving), Renumbered(*moving, n, m));
  }
  AddStep(own, TStepKind::Remove, MoveMarker(m));
}

void PrepareKeptText(const std::string& iniPath, std::int32_t n, const TByteArray& text) {
  const std::string dir = KeptTextsDir(iniPath);
  EnsureDirectory(dir);
  StageFile(KeptTextPath(iniPath, n), text);
  SyncDirectories({dir});
}

bool UnplaceKeptText(const TPlan& plan, const std::string& iniPath) {
  const std::string dir = KeptTextsDir(iniPath);
  for (const TDirPlan& own : plan.Dirs) {
    if (own.Dir != dir || own.Steps.empty()) continue;
    const TStep& step = own.Steps.front();
    if (step.Kind != TStepKind::Place) return true;
    const std::string temporary = platform::JoinPath(dir, NameText(own, step.From));
    // Prepared before the journal: gone, it was put into place.
    if (platform::FileStatus(temporary).IsOk()) return true;
    if (platform::RenameNoReplace(platform::JoinPath(dir, NameText(own, step.To)), temporary)
            .IsFailed())
      return false;
    SyncDirectories({dir});
    return true;
  }
  return true;
}

void CheckNoThemeInKeptTexts(const TThemeArr& themes, const std::string& iniPath) {
  const std::string dir = KeptTextsDir(iniPath);
  // A folder that is not there is no theme's: each theme's folders hold its
  // templates.
  const std::optional<platform::TFileIdentity> texts = platform::DirectoryIdentity(dir);
  if (!texts) return;
  for (const TTheme& theme : themes) {
    const std::string* last = nullptr;
    for (const TVariant& variant : theme.Variants) {
      // A theme's variants mostly share one folder: each is looked at once.
      if (last != nullptr && *last == variant.Dir) continue;
      last = &variant.Dir;
      if (variant.Dir != dir && platform::DirectoryIdentity(variant.Dir) != texts) continue;
      Raise("Theme \"" + theme.Name + "\" and the kept texts share the directory " + variant.Dir +
            "; every theme needs directories of its own.");
    }
  }
}

}  // namespace quillpost
