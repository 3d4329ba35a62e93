// SPDX-License-Identifier: MIT

#include "store/deletion.h"

#include <vector>

#include "platform/platform.h"
#include "store/board_dirs.h"
#include "store/listing.h"
#include "store/naming.h"
#include "text/strings.h"

namespace quillpost {

namespace {

// Every entry of bulletin n goes from a theme folder, whatever its tail: a
// file left would keep the number present. The kept texts' folder is in no
// sync check, and loses only the texts.
void RemoveBulletin(TDirPlan& own, const TBoardDir& dir, const TDirListing& listing,
                    std::int32_t n) {
  if (dir.KeptTexts) {
    for (const std::string& name : OwnFilesIn(listing, n, dir.Tails.front()))
      AddStep(own, TStepKind::Remove, name);
    return;
  }
  for (const std::string_view name : NamesOf(listing, n)) AddStep(own, TStepKind::Remove, name);
}

bool IsAnyVariantFile(const TTheme& theme, const std::string& dir, std::string_view name,
                      std::int32_t k) {
  for (const TVariant& variant : theme.Variants) {
    if (variant.Dir == dir && IsOwnFileOf(name, k, variant.Tail)) return true;
  }
  return false;
}

}  // namespace

// Number by number above n, tail by tail within a number, the own files one
// down: each target was freed by a step before it.
TPlan DeletionPlan(const TStore& store, const TThemeArr& themes, const std::string& iniPath,
                   std::int32_t n, std::int32_t count) {
  const auto steps = [n, count](TDirPlan& own, const TBoardDir& dir, const TDirListing& listing) {
    RemoveBulletin(own, dir, listing, n);
    for (std::int32_t k = n; k < count; ++k) {
      for (const std::string& tail : dir.Tails) {
        for (const std::string& name : OwnFilesIn(listing, k + 1, tail)) {
          const TPlanName from = PlanNameOf(own, name);
          AddStep(own, TStepKind::Rename, from, WithNumber(from, k));
        }
      }
    }
  };
  return BuildPlan(TPlan{TChangeKind::Deletion, n, 0, {}}, store, BoardDirsOf(themes, iniPath),
                   steps, TEmptyDirs::ThemesKept);
}

std::string StrayAtTop(const TStore& store, const TThemeArr& themes, std::int32_t count) {
  for (const TTheme& theme : themes) {
    for (const TVariant& variant : theme.Variants) {
      for (const std::string_view name : NamesOf(ListingOf(store, variant.Dir), count)) {
        if (!IsAnyVariantFile(theme, variant.Dir, name, count))
          return platform::JoinPath(variant.Dir, name);
      }
    }
  }
  return "";
}

}  // namespace quillpost
