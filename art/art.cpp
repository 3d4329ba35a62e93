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

// The bytes that are the picture: all but the SAUCE record and its comment block.
std::string_view Picture(std::string_view bytes, const std::optional<TSauce>& sauce) {
  if (!sauce) return bytes;
  return bytes.substr(0, bytes.size() - kSauceSize - CommentBlock(bytes).size());
}

void CheckIsTextArt(std::string_view bytes, const std::optional<TSauce>& sauce,
                    const std::string& name) {
  if (bytes.empty()) Raise(name + " is empty: it holds no art.");
  for (const TSignature& signature : kSignatures) {
    if (bytes.substr(0, signature.Start.size()) == signature.Start) {
      Raise(name + " is no text art: it is " + std::string(signature.Kind) + ".");
    }
  }
  const std::string_view picture = Picture(bytes, sauce);
  if (sauce && picture.substr(0, picture.find(kEndOfFile)).empty()) {
    Raise(name + " holds no art, only a SAUCE record.");
  }
  // Counted over the whole picture, past a 0x1A too: random bytes hold one
  // early, and what a screen stops at says nothing about the rest.
  const auto stray = static_cast<std::size_t>(std::count_if(
      picture.begin(), picture.end(), [](char c) { return c != kEndOfFile && IsStrayControl(c); }));
  // One in twenty: far more than art's symbols, far less than random bytes.
  if (stray * 20 > picture.size()) {
    Raise(name + " is no text art: " + DecimalText(static_cast<std::int64_t>(stray)) + " of its " +
          DecimalText(static_cast<std::int64_t>(picture.size())) +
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

// The player after the whole file, its notes on colours and rows in `art`.
TPlayer Played(std::string_view bytes, std::int32_t width, TArt& art) {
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
  return player;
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
          " columns; at most 160 are supported: --art-width N reads it at N columns.");
  }
  return sauce.TInfo1 == 0 ? 80 : std::int32_t{sauce.TInfo1};
}

namespace {

// A probe at the widest screen, to see how wide the art draws.
struct TProbe {
  std::int32_t Drawn = 0;     // one past the last column that shows something
  bool RanOn = false;         // rows that end only where a screen ends them
  std::int32_t Furthest = 0;  // the furthest column a cursor move asked for
};

TProbe Probe(std::string_view bytes, bool ice) {
  TArt scratch;
  scratch.IceColours = ice;
  const TPlayer player = Played(bytes, kMaxArtWidth, scratch);
  return TProbe{ContentWidth(player.Screen), player.RanOn, player.FurthestMove};
}

std::string WidthNote(const std::string& name, std::int32_t recorded, std::int32_t drawn,
                      std::int32_t width) {
  return "The SAUCE record of " + name + " gives " + DecimalText(recorded) +
         " columns, but its rows are drawn up to column " + DecimalText(drawn) + ": read as " +
         DecimalText(width) + " columns (--art-width sets the width).";
}

// A record that gives a width: read at it, unless nothing is drawn near it
// (the record gives more than the art needs) or the art's rows run on past
// it where on a wider screen they end by themselves (the record gives less).
TPlayer ReadAtRecordedWidth(std::string_view bytes, std::int32_t recorded, TArt& art,
                            const std::string& name) {
  TArt first;
  first.IceColours = art.IceColours;
  TPlayer player = Played(bytes, recorded, first);
  const std::int32_t drawn = ContentWidth(player.Screen);
  art.Width = recorded;
  std::string note;
  if (ScreenWidthFor(drawn) < recorded) {
    art.Width = ScreenWidthFor(drawn);
    note = "The SAUCE record of " + name + " gives " + DecimalText(recorded) +
           " columns, but nothing is drawn past column " + DecimalText(drawn) + ": read as " +
           DecimalText(art.Width) + " columns.";
  } else if (player.RanOn) {
    const TProbe probe = Probe(bytes, art.IceColours);
    if (!probe.RanOn && probe.Furthest <= kMaxArtWidth && probe.Drawn > recorded) {
      art.Width = ScreenWidthFor(probe.Drawn);
      note = WidthNote(name, recorded, probe.Drawn, art.Width);
      first.Notes.clear();
      player = Played(bytes, art.Width, first);
    }
  }
  art.Notes.insert(art.Notes.end(), first.Notes.begin(), first.Notes.end());
  if (!note.empty()) art.Notes.push_back(note);
  return player;
}

// No width anywhere: as wide as the art draws, on the narrowest of the
// three screens that holds it. Rows that run on past the widest screen
// without a line break were drawn for a screen's wrap, and are read at
// `widthWithoutSauce`, as viewers read them.
TPlayer ReadAtContentWidth(std::string_view bytes, std::int32_t widthWithoutSauce, TArt& art,
                           const std::string& name) {
  const TProbe probe = Probe(bytes, art.IceColours);
  std::string note;
  if (probe.RanOn) {
    art.Width = widthWithoutSauce;
  } else if (probe.Furthest > kMaxArtWidth) {
    art.Width = kMaxArtWidth;
    note = name + " has no width in a SAUCE record and moves the cursor to column " +
           DecimalText(probe.Furthest) +
           ", past the 160 columns of the widest screen: read as 160 columns, what it draws past "
           "column 160 is not where it puts it (--art-width sets the width).";
  } else {
    // Art that fits 80 columns is played at 80 again, where a full row
    // wraps as it does there.
    art.Width = ScreenWidthFor(probe.Drawn);
    if (art.Width > 80) {
      note = name + " has no width in a SAUCE record and draws up to column " +
             DecimalText(probe.Drawn) + ": read as " + DecimalText(art.Width) +
             " columns (--art-width sets the width).";
    }
  }
  TPlayer player = Played(bytes, art.Width, art);
  if (!note.empty()) art.Notes.push_back(note);
  return player;
}

}  // namespace

TArt ReadArt(std::string_view bytes, const TArtReading& reading, const std::string& name) {
  TArt art;
  art.Sauce = ReadSauce(bytes);
  CheckSauce(bytes, art.Sauce, name);
  CheckIsTextArt(bytes, art.Sauce, name);
  if (art.Sauce) {
    art.Comments = std::string(CommentBlock(bytes));
    art.IceColours = (art.Sauce->TFlags & kIceFlag) != 0;
  }
  const std::optional<std::int32_t> recorded =
      art.Sauce && !reading.Width ? SauceWidth(*art.Sauce, name) : std::nullopt;
  TPlayer player;
  if (reading.Width) {
    art.Width = *reading.Width;
    player = Played(bytes, art.Width, art);
  } else if (recorded) {
    player = ReadAtRecordedWidth(bytes, *recorded, art, name);
  } else {
    player = ReadAtContentWidth(bytes, reading.WidthWithoutSauce, art, name);
  }
  // A cursor position past the edge of the screen it was played on lands on
  // its last column; a note names the columns unless the width's own note did.
  const std::int32_t edge = player.Screen.Width;
  const bool movesNoted = !recorded && !reading.Width && player.FurthestMove > kMaxArtWidth;
  if (player.FurthestPosition > edge && !movesNoted) {
    art.Notes.push_back(name + " puts the cursor at column " +
                        DecimalText(player.FurthestPosition) + ", past the " + DecimalText(edge) +
                        " columns it is read at: what it draws there is drawn in column " +
                        DecimalText(edge) + " (--art-width sets the width).");
  }
  // Played wider than it is read (its record gives more than it draws).
  if (edge > art.Width) Narrow(player.Screen, art.Width);
  art.Screen = std::move(player.Screen);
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
