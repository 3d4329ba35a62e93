// SPDX-License-Identifier: MIT

// A plain frame for a variant that has no art of its width: a band above
// and one below the report area, in the art's colours.
#pragma once

#include <cstdint>

#include "art/art.h"
#include "maker/template.h"

namespace quillpost {

// The report area of a band of `width` columns around `rows` rows: between
// the bands, one column in from either side.
TArea BandArea(std::int32_t width, std::int32_t rows);

// The band as art of `width` columns: a row of lower half blocks, `rows`
// blank rows, a row of upper half blocks, in the colour the art shows most;
// the art's SAUCE record goes with it (its width and comments do not).
TArt FrameBand(const TArt& art, std::int32_t width, std::int32_t rows);

}  // namespace quillpost
