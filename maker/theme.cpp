// SPDX-License-Identifier: MIT

#include "maker/theme.h"

#include <algorithm>

#include "base/error.h"
#include "config/variants.h"
#include "maker/band.h"
#include "maker/files.h"
#include "maker/section.h"
#include "maker/template.h"
#include "platform/platform.h"
#include "text/strings.h"

namespace quillpost {

namespace {

struct TOutput {
  std::size_t Index = 0;  // the variant
  std::string Path;
  std::string Bytes;
  TArea Area;  // as quillpost.ini gives it
};

// The art a theme's templates come from: the art given first, and the art
// of its narrower variants where it is wide.
struct TThemeArt {
  TArt Main;
  std::optional<TArt> Art80;
  std::optional<TArt> Art132;
};

TArt ReadNarrowerArt(const TMakerOptions& options, const std::string& option,
                     const std::string& path, std::int32_t width, const TArt& main) {
  if (main.Width <= width) {
    Raise(option + " is for art wider than " + DecimalText(width) + " columns: " + options.Input +
          " is read as " + DecimalText(main.Width) + ".");
  }
  TArt art = ReadInputArt(path, std::nullopt, options.Rows);
  if (art.Width > width) {
    Raise(option + " takes art of at most " + DecimalText(width) + " columns: " + path +
          " is read as " + DecimalText(art.Width) + ".");
  }
  return art;
}

TThemeArt ReadThemeArt(const TMakerOptions& options) {
  TThemeArt art{ReadInputArt(options.Input, options.ArtWidth, options.Rows), {}, {}};
  if (options.Art80) {
    art.Art80 = ReadNarrowerArt(options, "--art80", *options.Art80, 80, art.Main);
  }
  if (options.Art132) {
    art.Art132 = ReadNarrowerArt(options, "--art132", *options.Art132, 132, art.Main);
  }
  return art;
}

// The art for a screen of `width` columns: the first art where it is as
// wide or wider, else the narrower art that fits it best; none for a band.
const TArt* SourceFor(const TThemeArt& art, std::int32_t width) {
  if (width >= art.Main.Width) return &art.Main;
  if (width >= 132 && art.Art132) return &*art.Art132;
  if (art.Art80) return &*art.Art80;
  return nullptr;
}

// The area given on the first art, on an art of `width` columns drawn to
// go with it: as far from the left and from the right edge as there, the
// margins a frame keeps at every width; cut to the screen where the
// narrower art leaves no room.
TArea AreaOn(TArea area, std::int32_t mainWidth, std::int32_t width) {
  area.Right = std::max(area.Right - (mainWidth - width), area.Left);
  area.Right = std::min(area.Right, width - 1);
  area.Left = std::min(area.Left, area.Right);
  return area;
}

TOutput BuildOutput(const TThemeArt& art, std::size_t k, const std::string& path, const TArea& area,
                    std::vector<std::string>& notes) {
  TTemplateForm form;
  form.Width = TailWidth(VariantTails[k]);
  form.Ascii = IsAsciiTail(VariantTails[k]);
  const TArt* source = SourceFor(art, form.Width);
  std::string bytes;
  if (source) {
    form.Center = form.Width > source->Width;
    TArea on = AreaOn(area, art.Main.Width, source->Width);
    const std::int32_t shift = form.Center ? (form.Width - source->Width) / 2 : 0;
    on.Left += shift;
    on.Right += shift;
    form.Area = on;
    bytes = WriteTemplate(*source, form);
    if (LosesSideArt(*source, form) &&
        std::find(notes.begin(), notes.end(), kAsciiBandNote) == notes.end()) {
      notes.emplace_back(kAsciiBandNote);
    }
  } else {
    const std::int32_t rows = area.Bottom - area.Top + 1;
    form.Area = BandArea(form.Width, rows);
    bytes = WriteTemplate(FrameBand(art.Main, form.Width, rows), form);
  }
  return TOutput{k, path, std::move(bytes), *form.Area};
}

// One line for the variants that got a band, naming the options that give them art.
std::string BandNote(const TThemeArt& art) {
  const bool band80 = !SourceFor(art, 80);
  const bool band132 = !SourceFor(art, 132);
  if (!band80) return {};
  if (!band132) {
    return "The 80-column variants are a plain frame band in the art's colours, not the art: "
           "--art80 FILE gives them art of their own.";
  }
  return "The 80- and 132-column variants are a plain frame band in the art's colours, not the "
         "art: --art80 FILE and --art132 FILE give them art of their own.";
}

void ShowSection(const TMakerOptions& options, const std::vector<TOutput>& templates,
                 const std::vector<TOutput>& indexes) {
  platform::WriteOutLine("[" + options.Theme + "]");
  platform::WriteOutLine("Wrap=Words");
  platform::WriteOutLine("Letters=All");
  for (const TOutput& file : templates) {
    ShowIniLines(BlankKeys[file.Index], Coord1Keys[file.Index], Coord2Keys[file.Index],
                 IniPath(file.Path, options.Ini), file.Area);
  }
  for (const TOutput& file : indexes) {
    ShowIniLines(IndexKeys[file.Index], IndexCoord1Keys[file.Index], IndexCoord2Keys[file.Index],
                 IniPath(file.Path, options.Ini), file.Area);
  }
}

}  // namespace

// Every template is built and checked before anything is printed, and the
// section is printed (and flushed) before the first is written: a run that
// fails leaves no template behind, and one whose output is lost leaves none.
int MakeTheme(const TMakerOptions& options) {
  TThemeArt art = ReadThemeArt(options);
  std::vector<std::string> notes = art.Main.Notes;
  for (const std::optional<TArt>* other : {&art.Art80, &art.Art132}) {
    if (*other) notes.insert(notes.end(), (*other)->Notes.begin(), (*other)->Notes.end());
  }
  // A slash, which every platform takes, unless DIR ends with a delimiter.
  const std::string dir =
      platform::EndsWithDelimiter(options.Dir) ? options.Dir : options.Dir + "/";
  const std::vector<std::string> missing = MissingFolders(dir);
  std::vector<TOutput> templates;
  std::vector<TOutput> indexes;
  for (std::size_t k = 0; k < kVariantCount; ++k) {
    const std::string tail(VariantTails[k]);
    templates.push_back(BuildOutput(art, k, dir + "bullet.blank" + tail, *options.Area, notes));
    if (options.IndexArea) {
      indexes.push_back(
          BuildOutput(art, k, dir + "bulletins.blank" + tail, *options.IndexArea, notes));
    }
  }
  for (const std::vector<TOutput>* files : {&templates, &indexes}) {
    for (const TOutput& file : *files) CheckOutputFree(file.Path, options.Force, true);
  }
  if (const std::string band = BandNote(art); !band.empty()) notes.push_back(band);
  if (!missing.empty()) {
    notes.push_back("The folder " + options.Dir +
                    " is not there: it is made, with every folder above it that is missing.");
  }
  ShowNotes(notes);
  ShowSection(options, templates, indexes);
  platform::FlushOut();
  MakeFolders(missing);
  for (const std::vector<TOutput>* files : {&templates, &indexes}) {
    for (const TOutput& file : *files) PutTemplate(file.Path, file.Bytes);
  }
  return 0;
}

}  // namespace quillpost
