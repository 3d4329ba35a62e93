// SPDX-License-Identifier: MIT

// The plan of a move (store/plan.h): bulletin n takes the number m, and the
// bulletins between shift by one towards n's old place. In each directory
// every own file of n goes to its temporary name, the files between are
// renamed one number on (in the order that always frees the next target),
// and the temporary names go to m: renames only, none replacing a file.
//
// A directory holds the same names before the move and after it, so the
// names alone cannot tell a move not begun from one complete. A marker
// tells them apart: an empty file the command prepares under the name
// MoveMarker(n) before the journal, renamed to MoveMarker(m) once the files
// of n are under their temporary names, and removed by the last step.
#pragma once

#include <cstdint>
#include <string>

#include "config/themes.h"
#include "store/plan.h"
#include "store/store.h"

namespace quillpost {

// ".quillpost-tmp.bullet<n>.moving": quillpost's temporary name of a
// bulletin-form name, as every name of a plan is.
std::string MoveMarker(std::int32_t n);

// Moving bulletin n to m (n != m) in these themes and the kept texts, as the
// store lists them. Only the own files move; a directory none of whose
// files move gets no steps.
TPlan MovePlan(const TStore& store, const TThemeArr& themes, const std::string& iniPath,
               std::int32_t n, std::int32_t m);

// What must be on disk before the journal of the move: in every directory
// of the plan the marker, written and flushed, and nothing left under a
// temporary name the plan renames to (the leftover of a write that failed,
// or anything planted there), since no rename replaces it. The markers are
// staged files (files/staged.h), taken back with the rest when the run
// fails before its journal. Raises when a leftover cannot be removed or a
// marker cannot be made.
void PrepareMove(const TPlan& plan);

}  // namespace quillpost
