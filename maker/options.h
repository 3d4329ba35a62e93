// SPDX-License-Identifier: MIT

// The template maker's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "maker/template.h"

namespace quillpost {

struct TMakerOptions {
  bool Check = false;  // --check TEMPLATE
  std::string Input;   // ART, or the TEMPLATE to check
  std::string Output;
  std::optional<std::int32_t> Width;  // --width
  bool Center = false;
  bool Ascii = false;
  std::optional<TArea> Area;  // --coord1 and --coord2 together
};

// No value for a command line that is not one of the two forms.
std::optional<TMakerOptions> ParseMakerOptions(const std::vector<std::string>& args);

}  // namespace quillpost
