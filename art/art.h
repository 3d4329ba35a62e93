// SPDX-License-Identifier: MIT

// An ANSI art file as a picture: its SAUCE record and comment block, the
// width it was drawn for, and its screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "art/screen.h"
#include "text/sauce.h"

namespace quillpost {

inline constexpr std::int32_t kMaxArtWidth = 160;

struct TArt {
  std::optional<TSauce> Sauce;
  std::string Comments;  // the comment block before the record ("COMNT" and its lines), or empty
  std::int32_t Width = 80;
  bool IceColours = false;
  TScreen Screen;
  std::vector<std::string> Notes;  // what the reading changed or left out, one sentence each
};

struct TArtReading {
  // The width of a file whose record gives none and whose rows run on past
  // the widest screen: rows drawn for a screen's wrap.
  std::int32_t WidthWithoutSauce = 80;
  std::optional<std::int32_t> Width;  // the width to read at, whatever the record says
};

// The width a character file's record gives (0 there means 80); no value
// for a record of another data type, which gives none. Raises for a width
// the screen cannot take, naming the file as `name`.
std::optional<std::int32_t> SauceWidth(const TSauce& sauce, const std::string& name);

// The width comes from `reading.Width`, else the SAUCE record; a file
// without a width is read at the narrowest of 80, 132 and 160 columns that
// holds what it draws (rows that run on past 160 columns without a line
// break at `WidthWithoutSauce`). A record whose width is wider than
// anything drawn, or narrower than rows that end by themselves on a wider
// screen, gives way to the content; cursor moves past the screen's edge
// are told. Each of these is a note naming the columns. Raises for a
// record that cannot be used (an unknown version, not a character file),
// for a file with nothing before its record and for bytes that are no
// text art, naming the file as `name`.
TArt ReadArt(std::string_view bytes, const TArtReading& reading, const std::string& name);
TArt ReadArt(std::string_view bytes, std::int32_t widthWithoutSauce, const std::string& name);

// A display file as a caller's terminal of `width` columns shows it: iCE
// colours when its SAUCE record asks for them (a record that cannot be read
// asks for nothing), Mystic's pipe colour codes as their colours when
// `pipeColours`. Never raises: a caller's terminal draws whatever it is sent.
TArt PlayDisplayFile(std::string_view bytes, std::int32_t width, bool pipeColours);

}  // namespace quillpost
