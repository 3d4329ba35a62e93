// SPDX-License-Identifier: MIT

// A whole theme from one art file: the six variants' templates (and the
// index screen's, when asked for) and the theme's section for quillpost.ini.
#pragma once

#include "maker/options.h"

namespace quillpost {

int MakeTheme(const TMakerOptions& options);

}  // namespace quillpost
