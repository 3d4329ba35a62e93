// SPDX-License-Identifier: MIT

#include "store/creation.h"

#include "store/naming.h"

namespace quillpost {

std::vector<std::string> PlacedNamesOf(const TDirListing& listing, std::int32_t n,
                                       std::string_view tail) {
  std::vector<std::string> names = OwnFilesIn(listing, n, tail);
  if (names.empty()) names.push_back(BulletinName(n, tail));
  return names;
}

void AddPlacements(TDirPlan& own, const TDirListing& listing, std::int32_t n,
                   std::string_view tail) {
  const std::vector<std::string> standing = OwnFilesIn(listing, n, tail);
  for (const std::string& name : standing)
    AddStep(own, TStepKind::Replace, TemporaryName(name), name);
  // Only where none stands is a new name made.
  if (standing.empty()) {
    const std::string name = BulletinName(n, tail);
    AddStep(own, TStepKind::Place, TemporaryName(name), name);
  }
}

TPlan CreationPlan(const TStore& store, const TThemeArr& themes, const std::string& iniPath,
                   std::int32_t n) {
  const auto steps = [n](TDirPlan& own, const TBoardDir& dir, const TDirListing& listing) {
    for (const std::string& tail : dir.Tails) AddPlacements(own, listing, n, tail);
  };
  return BuildPlan(TPlan{TChangeKind::Creation, n, 0, {}}, store, BoardDirsOf(themes, iniPath),
                   steps);
}

}  // namespace quillpost
