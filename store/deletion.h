// SPDX-License-Identifier: MIT

// A deletion as a list of steps per directory, worked out from its journal
// alone, and how far a directory has got along them. The delete command
// makes exactly these steps; the next run, finding the journal of one that
// was cut short, makes the ones still missing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/themes.h"
#include "platform/platform.h"
#include "store/journal.h"
#include "store/store.h"

namespace quillpost {

// Removes From when To is empty, otherwise renames From to To (never
// replacing). Names without directory.
struct TDeletionStep {
  std::string From;
  std::string To;
};

// One directory's steps: its removals first, then its renames in the order
// delete makes them (number by number, variant by variant).
struct TDirDeletion {
  std::string Dir;
  std::vector<TDeletionStep> Steps;
  std::size_t Removals = 0;
};

// The journal of deleting bulletin n of count from these themes, as the
// store shows them now.
TJournal DeletionJournal(TStore& store, const TThemeArr& themes, std::int32_t n,
                         std::int32_t count);

// The journal of creating bulletin n in these themes.
TJournal CreationJournal(const TThemeArr& themes, std::int32_t n);

std::vector<TDirDeletion> DeletionSteps(const TJournal& journal);

// How far a directory, as listed, has got: the steps already made. While
// only removals were made (in any order, some of them perhaps refused),
// that is 0 and the removals are made again where needed. No value when the
// directory matches no point of the deletion: something else changed it.
std::optional<std::size_t> StepsDone(const TDirDeletion& deletion,
                                     const std::vector<platform::TDirEntry>& entries);

}  // namespace quillpost
