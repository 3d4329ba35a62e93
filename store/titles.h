// SPDX-License-Identifier: MIT

// The titles of bulletins, as list, delete and replace show them.
//
// A title is the text's first line as a caller sees it. It is the first row
// of the report area that shows anything, without display codes and outer
// blanks. Where the blank template draws art beside the area on that row
// (every side-art template the maker writes, and hand-made ones of that
// form), only the area's columns of the row are read, so the art is no part
// of the title; any other row is read whole, as it always was.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/themes.h"
#include "store/store.h"

namespace quillpost {

// The title of bulletin n: read from the first variant's file of it that
// exists (even when that file's area is blank and another's is not); ""
// when there is none.
std::string ReadBulletinTitle(const TStore& store, const TTheme& theme, std::int32_t n);

// The titles of bulletins 1..count, as ReadBulletinTitle reads each: what
// an index screen lists.
std::vector<std::string> BulletinTitles(const TStore& store, const TTheme& theme,
                                        std::int32_t count);

// The title that a bulletin of this content shows in its variant, as
// ReadBulletinTitle reads it from the file: for a replacement, before the
// file is written. The variant's template is read once for the store.
std::string BulletinTitle(const TStore& store, std::string_view content, const TVariant& variant);

// For each row of the variant's report area (Top first), whether the blank
// template draws anything but blanks outside the area's columns there.
std::vector<bool> RowsWithArtBeside(std::string_view blank, const TVariant& variant);

}  // namespace quillpost
