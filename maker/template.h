// SPDX-License-Identifier: MIT

// Turns a played art file into a blank bulletin template: one file line per
// screen row, in the form quillpost renders into.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "art/art.h"

namespace quillpost {

// The report area's corners as in quillpost.ini: screen columns and rows,
// counted from 1, both corners included.
struct TArea {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
};

struct TTemplateForm {
  std::int32_t Width = 80;  // the output screen's width
  bool Center = false;      // the art in the middle of a wider screen
  bool Ascii = false;       // plain ASCII: no colours, no escape codes
  std::optional<TArea> Area;
};

// The screen rows of the template: the art's rows, at least one.
std::int32_t TemplateRows(const TArt& art);

// Raises for an area that does not fit the screen, for one whose right edge
// is the screen's last column, and for art wider than the output screen.
void CheckTemplateForm(const TArt& art, const TTemplateForm& form);

// True for an ASCII template whose report rows have art beside the area:
// without cursor moves it cannot be drawn around the text, so those rows
// are a band across the whole width.
bool LosesSideArt(const TArt& art, const TTemplateForm& form);

// The note for such templates, said once for all of them.
inline constexpr std::string_view kAsciiBandNote =
    "Plain ASCII cannot keep the art beside the report area: in an .asc template its rows are a "
    "band across the whole width.";

// The template's bytes: its lines joined by CR LF, then 0x1A and a SAUCE
// record with the template's width, rows and size.
std::string WriteTemplate(const TArt& art, const TTemplateForm& form);

}  // namespace quillpost
