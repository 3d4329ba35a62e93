// Hard wrapping for text that goes onto a BBS screen: a pipe code or an ANSI
// sequence cut in two shows as stray characters, so a piece never ends
// inside one.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/lines.h"

namespace quillpost {

// WrapLine's pieces of at most `width` bytes, except that a piece which would
// end inside a display code ends before it and the code starts the next
// piece. A code longer than the width at the start of a piece is still cut
// after `width` bytes, since no shorter piece could hold it. Raises for a
// width below 1 as WrapLine does.
TStringArr WrapAroundCodes(std::string_view line, std::int32_t width);

}  // namespace quillpost
