// SPDX-License-Identifier: MIT

#include "art/art.h"

#include <algorithm>
#include <array>

#include "base/error.h"
#include "text/strings.h"

namespace quillpost {

namespace {

constexpr std::uint8_t kNoData = 0;
constexpr std::uint8_t kCharacterData = 1;
constexpr std::uint8_t kIceFlag = 0x01;

struct TSignature {
  std::string_view Start;
  std::string_view Kind;
};

// What files that are no art begin with, so that the refusal can say what it is.
constexpr std::array<TSignature, 6> kSignatures = {{
    {"\x89PNG", "a PNG picture"},
    {"GIF8", "a GIF picture"},
    {"\xFF\xD8\xFF", "a JPEG picture"},
    {"PK\x03\x04", "a ZIP archive"},
    {"\x1F\x8B", "a gzip archive"},
    {"%PDF", "a PDF document"},
}};

// Control bytes that no art draws with; text art holds CR, LF, TAB, ESC
// and the 0x1A at its end, and now and then one of the CP437 symbols
// below 32, but never many.
bool IsStrayControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 32 && c != '\r' && c != '\n' && c != '\t' && c != 27;
}

void CheckIsTextArt(std::string_view bytes, const std::string& name) {
  if (bytes.empty()) Raise(name + " is empty: it holds no art.");
  for (const TSignature& signature : kSignatures) {
    if (bytes.substr(0, signature.Start.size()) == signature.Start) {
      Raise(name + " is no text art: it is " + std::string(signature.Kind) + ".");
    }
  }
  const std::string_view body = bytes.substr(0, std::min(bytes.find(kEndOfFile), bytes.size()));
  const auto stray =
      static_cast<std::size_t>(std::count_if(body.begin(), body.end(), IsStrayControl));
  // One in twenty: far more than art's symbols, far less than random bytes.
  if (stray * 20 > body.size()) {
    Raise(name + " is no text art: " + DecimalText(static_cast<std::int64_t>(stray)) + " of its " +
          DecimalText(static_cast<std::int64_t>(body.size())) +
          " bytes are control bytes that art does not use.");
  }
}

void CheckSauce(std::string_view bytes, const std::optional<TSauce>& sauce,
                const std::string& name) {
  if (!sauce && bytes.size() >= kSauceSize &&
      bytes.substr(bytes.size() - kSauceSize, 5) == "SAUCE") {
    Raise("The SAUCE record of " + name + " is of an unknown version (\"" +
          std::string(bytes.substr(bytes.size() - kSauceSize, 7)) + "\").");
  }
  if (!sauce) return;
  // Data type 0 ("none") is what many editors leave; its content is plain ANSI.
  if (sauce->DataType == kNoData) return;
  if (sauce->DataType != kCharacterData || sauce->FileType > 2) {
    Raise("The SAUCE record of " + name + " does not describe a text or ANSI file (data type " +
          DecimalText(sauce->DataType) + ", file type " + DecimalText(sauce->FileType) + ").");
  }
}

// One past the last column that shows something, on any row.
std::int32_t ContentWidth(const TScreen& screen) {
  std::size_t width = 0;
  for (const TRow& row : screen.Rows) {
    for (std::size_t c = row.size(); c > width; --c) {
      if (!IsBlankCell(row[c - 1])) {
        width = c;
        break;
      }
    }
  }
  return static_cast<std::int32_t>(width);
}

// The narrowest screen of quillpost's widths that holds `columns`.
std::int32_t ScreenWidthFor(std::int32_t columns) {
  return columns <= 80 ? 80 : columns <= 132 ? 132 : kMaxArtWidth;
}

TScreen Played(std::string_view bytes, std::int32_t width, TArt& art) {
  TPlayer player = StartPlayer(width);
  player.Ice = art.IceColours;
  Play(player, bytes);
  if (player.MappedCells > 0) {
    const std::int32_t cells = player.MappedCells;
    art.Notes.push_back(DecimalText(cells) + (cells == 1 ? " cell" : " cells") +
                        " in 24-bit or 256 colours shown in the nearest of the 16 colours.");
  }
  if (player.Cut) {
    art.Notes.push_back("The art goes on past row " + DecimalText(kMaxScreenRows) +
                        "; what lies beyond it is cut off.");
  }
  return std::move(player.Screen);
}

// The screen narrowed to `width` columns, where nothing is drawn past them.
void Narrow(TScreen& screen, std::int32_t width) {
  screen.Width = width;
  for (TRow& row : screen.Rows) row.resize(static_cast<std::size_t>(width));
}

}  // namespace

std::optional<std::int32_t> SauceWidth(const TSauce& sauce, const std::string& name) {
  if (sauce.DataType != kCharacterData) return std::nullopt;
  if (sauce.TInfo1 > kMaxArtWidth) {
    Raise("The SAUCE record of " + name + " gives a width of " + DecimalText(sauce.TInfo1) +
          " columns; at most 160 are supported.");
  }
  return sauce.TInfo1 == 0 ? 80 : std::int32_t{sauce.TInfo1};
}

TArt ReadArt(std::string_view bytes, const TArtReading& reading, const std::string& name) {
  CheckIsTextArt(bytes, name);
  TArt art;
  art.Sauce = ReadSauce(bytes);
  CheckSauce(bytes, art.Sauce, name);
  std::optional<std::int32_t> recorded;
  if (art.Sauce) {
    recorded = SauceWidth(*art.Sauce, name);
    art.Comments = std::string(CommentBlock(bytes));
    art.IceColours = (art.Sauce->TFlags & kIceFlag) != 0;
  }
  if (reading.Width) {
    art.Width = *reading.Width;
    art.Screen = Played(bytes, art.Width, art);
  } else if (recorded) {
    art.Width = *recorded;
    art.Screen = Played(bytes, art.Width, art);
    const std::int32_t drawn = ContentWidth(art.Screen);
    if (ScreenWidthFor(drawn) < art.Width) {
      art.Notes.push_back("The SAUCE record of " + name + " gives " + DecimalText(art.Width) +
                          " columns, but nothing is drawn past column " + DecimalText(drawn) +
                          ": read as " + DecimalText(ScreenWidthFor(drawn)) + " columns.");
      art.Width = ScreenWidthFor(drawn);
      Narrow(art.Screen, art.Width);
    }
  } else if (reading.FitContent) {
    // Played as wide as it may be to see how wide it is; art that fits 80
    // columns is played at 80 again, where a full row wraps as it does there.
    TArt wide;
    const std::int32_t drawn = ContentWidth(Played(bytes, kMaxArtWidth, wide));
    art.Width = ScreenWidthFor(drawn);
    art.Screen = Played(bytes, art.Width, art);
    if (art.Width > 80) {
      art.Notes.push_back(name + " has no width in a SAUCE record and draws up to column " +
                          DecimalText(ContentWidth(art.Screen)) + ": read as " +
                          DecimalText(art.Width) + " columns (--art-width sets the width).");
    }
  } else {
    art.Width = reading.WidthWithoutSauce;
    art.Screen = Played(bytes, art.Width, art);
  }
  return art;
}

TArt ReadArt(std::string_view bytes, std::int32_t widthWithoutSauce, const std::string& name) {
  TArtReading reading;
  reading.WidthWithoutSauce = widthWithoutSauce;
  return ReadArt(bytes, reading, name);
}

TArt PlayDisplayFile(std::string_view bytes, std::int32_t width, bool pipeColours) {
  TArt art;
  art.Sauce = ReadSauce(bytes);
  art.Width = width;
  art.IceColours = art.Sauce && (art.Sauce->TFlags & kIceFlag) != 0;
  TPlayer player = StartPlayer(width);
  player.Ice = art.IceColours;
  player.PipeColours = pipeColours;
  Play(player, bytes);
  art.Screen = std::move(player.Screen);
  return art;
}

}  // namespace quillpost
