// The journal as quillpost 0.3.0 wrote it: a deletion or a creation by its
// number, count and the resolved directories, without the steps. A run of
// this version finishes one such journal by the plan it stands for.
#pragma once

#include <optional>
#include <string_view>

#include "store/plan.h"

namespace quillpost {

// The plan of a 0.3.0 journal's body (without its digest line): a
// deletion's removals and renames in the order 0.3.0 made them; for a
// creation, whose files were written without being prepared first, the
// removal of what it may have written (its take-back). No value when the
// body is not such a journal, or names numbers outside 1..999.
std::optional<TPlan> DecodeJournalV1(std::string_view body);

}  // namespace quillpost
