// SPDX-License-Identifier: MIT

// Every sentence about a change, from one table: what a change is called,
// the line that starts finishing an interrupted one, the lines that end a
// change (in the run that planned it, and in a later one that finished it),
// the line of a change that stopped half way, and list's note while a
// journal waits. Each is the same for every command that changes the board,
// and every one of them finishes a waiting plan: "the next changing
// command".
#pragma once

#include <string>

#include "store/plan.h"

namespace quillpost {

// "creation", "deletion", "replacement", "move", "rendering", "creation"
// (a take-back is of a creation), "writing".
std::string ChangeWord(TChangeKind kind);

// What a change is about: "bulletin <n>", "bulletins 1..<n>" for a
// rendering of every bulletin, "the index screens".
std::string ChangeSubject(TChangeKind kind, std::int32_t n);

// "quillpost: finishing the interrupted <change> of <subject>." (a take-back
// and a move say theirs).
std::string StartLine(const TPlan& plan);

// The line that ends the change in the run that planned it: "quillpost:
// bulletin 3 replaced in every theme." and the like.
std::string DoneLine(const TPlan& plan);

// The line that ends a change a later run finished: DoneLine, but for a
// deletion, whose own run keeps its short line ("quillpost: bulletin 3
// deleted in every theme; the bulletins above it renumbered.").
std::string FinishedLine(const TPlan& plan);

// "quillpost: the <change> of <subject> is not finished; the next changing
// command finishes it."
std::string UnfinishedLine(const TPlan& plan);

// list's closing line while the plan's journal waits: "quillpost: an
// interrupted <change> of <subject> is not finished; the next changing
// command finishes it."
std::string WaitingLine(const TPlan& plan);

}  // namespace quillpost
