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
  std::string Output;  // the template to write; empty for a theme
  std::string Theme;   // --theme NAME: all six variants into --dir
  std::string Dir;
  std::optional<std::string> Ini;     // --ini: printed paths are relative to its folder
  std::optional<std::int32_t> Width;  // --width
  std::optional<std::int32_t> ArtWidth;
  std::optional<std::int32_t> Rows;
  bool Center = false;
  bool Ascii = false;
  bool Force = false;         // --force: existing templates are replaced
  std::optional<TArea> Area;  // --coord1 and --coord2 together
  // For a theme from wide art: the art of its narrower variants.
  std::optional<std::string> Art80;
  std::optional<std::string> Art132;
  std::optional<TArea> IndexArea;  // --index with --index-coord1 and --index-coord2
};

// No value for a command line that names none of the forms (the usage is
// the answer); raises, naming the option, for an option that is wrong.
std::optional<TMakerOptions> ParseMakerOptions(const std::vector<std::string>& args);

}  // namespace quillpost
