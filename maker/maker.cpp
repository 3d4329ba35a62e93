// SPDX-License-Identifier: MIT

#include "maker/maker.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "art/art.h"
#include "base/error.h"
#include "base/version.h"
#include "config/variants.h"
#include "maker/check.h"
#include "maker/files.h"
#include "maker/options.h"
#include "maker/section.h"
#include "maker/template.h"
#include "maker/theme.h"
#include "platform/platform.h"
#include "text/lines.h"
#include "text/strings.h"

namespace quillpost {

namespace {

constexpr std::string_view kName = "quillpost-template";

void ShowMakerUsage() {
  static constexpr std::array<std::string_view, 25> kUsage = {
      "quillpost-template " QUILLPOST_VERSION
      " - turns ANSI art into a quillpost bulletin template",
      "",
      "Usage:",
      "  quillpost-template ART --theme NAME --dir DIR --coord1 X,Y --coord2 X,Y [--ini INI]",
      "                     [--art80 FILE] [--art132 FILE] [--art-width N] [--rows N] [--force]",
      "                     [--index --index-coord1 X,Y --index-coord2 X,Y]",
      "  quillpost-template ART OUTPUT [--coord1 X,Y --coord2 X,Y] [--width 80|132|160]",
      "                     [--center] [--ascii] [--art-width N] [--rows N] [--ini INI] [--force]",
      "  quillpost-template --check TEMPLATE [--coord1 X,Y --coord2 X,Y]",
      "",
      "--theme/--dir      all six templates of theme NAME into DIR (made if missing), and its",
      "                   quillpost.ini section",
      "--coord1/--coord2  the report area's corners on the art, as in quillpost.ini (column,row)",
      "--art80/--art132   for wide art: the art of the narrower variants (else a plain band)",
      "--index            the index screen's templates too, its area from --index-coord1/2",
      "--width            the template's screen width (default: the art's own)",
      "--center           the art in the middle of a wider screen instead of at the left",
      "--ascii            a plain .asc template: lines and blocks as ASCII, no colours",
      "--art-width N      the art's own width, whatever its SAUCE record or its rows say",
      "--rows N           at least N rows: blank rows below the art, room for the area",
      "--force            replace templates that are there (the old one is NAME.bak meanwhile)",
      "--ini INI          the printed paths relative to INI's folder (default: quillpost.ini here)",
      "--check            whether a template's lines are its screen rows (and fit the area)",
      "",
      "Lines beginning with ; are notes on what the reading changed.",
  };
  for (std::string_view line : kUsage) platform::WriteOutLine(line);
}

// A template without a SAUCE record is as wide as its name's tail says, in
// any letter case: what follows ".blank" in a template's name, what follows
// the number in a bulletin's.
std::int32_t WidthFromName(const std::string& path) {
  const std::string name = LowerAscii(platform::ExtractFileName(path));
  const std::size_t blank = name.find(".blank.");
  const std::size_t at = blank != std::string::npos ? blank + 6 : name.find('.');
  return at == std::string::npos ? 80 : TailWidth(std::string_view(name).substr(at));
}

int MakeTemplate(const TMakerOptions& options) {
  TArt art = ReadInputArt(options.Input, options.ArtWidth, options.Rows);
  TTemplateForm form;
  form.Width = options.Width.value_or(art.Width <= 80 ? 80 : art.Width <= 132 ? 132 : 160);
  form.Center = options.Center;
  form.Ascii = options.Ascii;
  form.Area = options.Area;
  const std::size_t k = VariantIndex(form.Width, form.Ascii);
  const std::int32_t named = WidthFromName(options.Output);
  if (!options.Width && named < form.Width) {
    Raise("The art is read as " + DecimalText(art.Width) + " columns, wider than the " +
          DecimalText(named) + " that " + platform::ExtractFileName(options.Output) +
          " is named for: --art-width " + DecimalText(named) + " reads it at " +
          DecimalText(named) + " columns, a name *.blank" + std::string(VariantTails[k]) +
          " makes a template of " + DecimalText(form.Width) + ".");
  }
  const std::string written = WriteTemplate(art, form);
  CheckOutputName(options.Output, k);
  CheckOutputFree(options.Output, options.Force);
  if (LosesSideArt(art, form)) art.Notes.push_back(std::string(kAsciiBandNote));
  // Printed first, so that output that cannot be written leaves no template behind.
  ShowNotes(art.Notes);
  ShowIniLines(BlankKeys[k], Coord1Keys[k], Coord2Keys[k], PrintedPath(options.Output, options.Ini),
               options.Area);
  platform::FlushOut();
  PutTemplate(options.Output, written);
  return 0;
}

// Why quillpost would refuse the report area in this template; empty when it would not.
std::string AreaProblem(const TRowCheck& check, const TArea& area) {
  const std::string corners = DecimalText(area.Left) + "," + DecimalText(area.Top) + " to " +
                              DecimalText(area.Right) + "," + DecimalText(area.Bottom);
  if (area.Bottom > check.Lines) {
    return "the report area " + corners + " ends below its last line (" + DecimalText(check.Lines) +
           "): quillpost refuses it as shorter than Bottom";
  }
  if (area.Left > area.Right || area.Top > area.Bottom || area.Right > check.Width) {
    return "the report area " + corners + " is no rectangle on its screen of " +
           DecimalText(check.Width) + " columns";
  }
  return {};
}

int CheckTemplate(const std::string& path, const std::optional<TArea>& area) {
  const TRowCheck check = CheckScreenRows(ReadInput(path), WidthFromName(path), path);
  const std::string problem = check.BadLine == 0 && area ? AreaProblem(check, *area) : "";
  if (!problem.empty()) {
    platform::WriteOutLine(std::string(kName) + ": " + path + ": " + problem + ".");
    return 1;
  }
  if (check.BadLine == 0) {
    platform::WriteOutLine(std::string(kName) + ": " + path + ": every line is one screen row (" +
                           DecimalText(check.Lines) + " lines).");
    return 0;
  }
  platform::WriteOutLine(std::string(kName) + ": " + path + ": line " + DecimalText(check.BadLine) +
                         " is not screen row " + DecimalText(check.BadLine) + ": " + check.Why +
                         ".");
  return 1;
}

int RunOptions(const TMakerOptions& options) {
  if (options.Check) return CheckTemplate(options.Input, options.Area);
  return options.Theme.empty() ? MakeTemplate(options) : MakeTheme(options);
}

}  // namespace

int RunMaker(const std::vector<std::string>& args) {
  const std::optional<TMakerOptions> options = ParseMakerOptions(args);
  if (!options) {
    ShowMakerUsage();
    return 1;
  }
  return RunOptions(*options);
}

}  // namespace quillpost
