// SPDX-License-Identifier: MIT

// Presence and counting, answered from the directory listings.
#pragma once

#include <cstdint>
#include <string>

#include "config/themes.h"
#include "platform/platform.h"
#include "store/store.h"

namespace quillpost {

// Whether any directory of the theme holds bulletin n: an entry of any tail
// (bullet3.bak too) makes it present.
bool HasBulletin(const TStore& store, const TTheme& theme, std::int32_t n);

// Whether the variant's own file of bulletin n exists.
bool HasBulletinFile(const TStore& store, const TVariant& variant, std::int32_t n);

// The length of the unbroken run 1, 2, 3, ... that the theme holds (0..999).
std::int32_t CountBulletins(const TStore& store, const TTheme& theme);

// What platform::FileStatus says of the path, Ok from the listing of its
// folder when that shows the file: list takes the listings of the template
// folders anyway, since the bulletins live beside their templates. A name
// the listing lacks is still looked up (a file system that ignores letter
// case finds it), and so is one in a folder that cannot be listed: the
// system's answer, a failure included, is the answer.
platform::TSysStatus FileStatusListed(const TStore& store, const std::string& path);

}  // namespace quillpost
