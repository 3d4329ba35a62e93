// How bulletin files are named, and which bulletin a directory entry names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/store.h"

namespace quillpost {

// "bullet<n><tail>", without directory.
std::string BulletinName(std::int32_t n, std::string_view tail);

// The bulletin (1..999) that an entry of this name makes present, or 0.
std::int32_t BulletinNumberOf(std::string_view name);

}  // namespace quillpost
