// SPDX-License-Identifier: MIT

// An ANSI art file as a picture: its SAUCE record, the width it was drawn
// for, and its screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "art/screen.h"
#include "text/sauce.h"

namespace quillpost {

struct TArt {
  std::optional<TSauce> Sauce;
  std::int32_t Width = 80;
  bool IceColours = false;
  TScreen Screen;
};

// The width comes from the SAUCE record (0 there means 80); a file without
// one is read at `widthWithoutSauce`. Raises for a record that cannot be
// used (an unknown version, not a character file, a width the screen cannot
// take), naming the file as `name`.
TArt ReadArt(std::string_view bytes, std::int32_t widthWithoutSauce, const std::string& name);

}  // namespace quillpost
