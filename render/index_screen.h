// SPDX-License-Identifier: MIT

// The index screen of a theme: its index template with one line per
// bulletin in the report area, put there as a bulletin's text is, so that
// the board's bulletin menu lists the bulletins as they are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"
#include "config/themes.h"

namespace quillpost {

// One line of the index: the pattern (a theme's IndexLine) with %N the
// number right-aligned to the width of `highest`, %T the title and %% a
// percent sign; any other byte, display codes among them, as it stands.
// Cut at `width` columns as the caller sees them: display codes take none,
// and every code stays whole, those after the cut too, so that a colour
// reset at the end of the pattern still ends the line.
std::string IndexEntry(std::string_view pattern, std::int32_t n, std::int32_t highest,
                       std::string_view title, std::int32_t width);

// The text an index variant gets for these titles (of bulletins 1..count,
// as read from the display files: CP437 bytes): the pattern translated for
// the variant as a bulletin's text is; an ASCII variant gets the titles'
// umlauts as letter pairs, an ANSI variant the titles' bytes as they stand.
// One line per bulletin, joined with CR LF.
TByteArray IndexText(const TTheme& theme, const TVariant& index,
                     const std::vector<std::string>& titles);

// The index screen: the template with the index text in its report area, as
// RenderBulletin puts a text there but never wrapping a line (each entry is
// cut to the area's width already). With no bulletins the template's bytes
// as they are: the area stays as the sysop drew it.
TByteArray RenderIndexScreen(const TTheme& theme, const TVariant& index, const TByteArray& blank,
                             const std::vector<std::string>& titles);

}  // namespace quillpost
