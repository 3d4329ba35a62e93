// The plan of a creation (store/plan.h): each variant's bulletin, rendered
// and written complete under its temporary name before the journal, put
// into place under its own name.
#pragma once

#include <cstdint>

#include "config/themes.h"
#include "store/plan.h"

namespace quillpost {

TPlan CreationPlan(const TThemeArr& themes, std::int32_t n);

}  // namespace quillpost
