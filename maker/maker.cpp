// SPDX-License-Identifier: MIT

#include "maker/maker.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "art/art.h"
#include "base/error.h"
#include "base/version.h"
#include "config/loader.h"
#include "config/variants.h"
#include "files/atomic.h"
#include "files/read.h"
#include "maker/check.h"
#include "maker/options.h"
#include "maker/template.h"
#include "platform/platform.h"
#include "text/lines.h"
#include "text/strings.h"

namespace quillpost {

namespace {

constexpr std::string_view kName = "quillpost-template";

void ShowMakerUsage() {
  static constexpr std::array<std::string_view, 18> kUsage = {
      "quillpost-template " QUILLPOST_VERSION
      " - turns ANSI art into a quillpost bulletin template",
      "",
      "Usage:",
      "  quillpost-template ART --theme NAME --dir DIR --coord1 X,Y --coord2 X,Y [--ini INI]",
      "  quillpost-template ART OUTPUT [--coord1 X,Y --coord2 X,Y] [--width 80|132|160]",
      "                     [--center] [--ascii] [--art-width N] [--rows N] [--ini INI]",
      "  quillpost-template --check TEMPLATE [--coord1 X,Y --coord2 X,Y]",
      "",
      "--theme/--dir      all six templates of theme NAME into DIR, and its quillpost.ini section",
      "--coord1/--coord2  the report area's corners as in quillpost.ini (column,row from 1)",
      "--width            the template's screen width (default: the art's own)",
      "--center           the art in the middle of a wider screen instead of at the left",
      "--ascii            a plain .asc template: lines and blocks as ASCII, no colours",
      "--art-width N      the art's own width, whatever its SAUCE record says",
      "--rows N           at least N rows: blank rows below the art, room for the area",
      "--ini INI          the printed paths relative to INI's folder (default: quillpost.ini here)",
      "--check            whether a template's lines are its screen rows (and fit the area)",
  };
  for (std::string_view line : kUsage) platform::WriteOutLine(line);
}

// A file's bytes, with the reasons an art file cannot be read said plainly.
std::string ReadInput(const std::string& path) {
  const platform::TSysStatus status = platform::FileStatus(path);
  if (status.IsFailed()) platform::RaiseOpenFailure(path, status.Reason);
  if (status.IsMissing()) {
    if (platform::DirectoryIdentity(path)) Raise(path + " is a directory, not a file.");
    Raise("File not found: " + path);
  }
  std::optional<TByteArray> content = platform::ReadWholeFile(path, kMaxFileSize);
  if (!content) {
    Raise(path + " is larger than " + DecimalText(static_cast<std::int64_t>(kMaxFileSize)) +
          " bytes, the most a file may have here.");
  }
  return BytesToString(*content);
}

// Notes go out as ini comments, so that everything printed can be pasted.
void ShowNotes(const std::vector<std::string>& notes) {
  for (const std::string& note : notes) platform::WriteOutLine("; " + note);
}

// The path as quillpost.ini at `ini` names it: relative to the ini's folder
// where it lies below it, else in full. Without --ini both are relative to
// the current folder, and a relative path stays as it was written.
std::string PrintedPath(const std::string& path, const std::optional<std::string>& ini) {
  const std::string iniPath = ini.value_or("quillpost.ini");
  if (platform::ExtractFileDir(iniPath).empty() && !platform::IsAbsolutePath(path)) return path;
  const std::string full = platform::FullPath(path);
  const std::string base = platform::ExtractFileDir(platform::FullPath(iniPath));
  if (full.size() > base.size() && full.compare(0, base.size(), base) == 0) {
    return full.substr(base.size());
  }
  return full;
}

// The quillpost.ini lines of variant `k`.
void ShowIniLines(std::size_t k, const std::string& path, const std::optional<TArea>& area) {
  platform::WriteOutLine(std::string(BlankKeys[k]) + "=" + path);
  if (!area) return;
  platform::WriteOutLine(std::string(Coord1Keys[k]) + "=" + DecimalText(area->Left) + "," +
                         DecimalText(area->Top));
  platform::WriteOutLine(std::string(Coord2Keys[k]) + "=" + DecimalText(area->Right) + "," +
                         DecimalText(area->Bottom));
}

TArt ReadInputArt(const TMakerOptions& options, std::int32_t screenWidth) {
  TArtReading reading;
  reading.Width = options.ArtWidth;
  // Without a width anywhere the art is read at the screen's width; art to
  // be centred is narrower than the screen, and as wide as it draws.
  reading.WidthWithoutSauce = screenWidth;
  reading.FitContent = options.Center || !options.Theme.empty();
  TArt art = ReadArt(ReadInput(options.Input), reading, options.Input);
  if (options.Rows) {
    while (static_cast<std::int32_t>(art.Screen.Rows.size()) < *options.Rows) {
      art.Screen.Rows.push_back(BlankRow(art.Width));
    }
  }
  return art;
}

// The output's name must say which variant it is, as quillpost.ini checks:
// then the key printed for it is the key it is loaded under.
void CheckOutputName(const std::string& output, std::size_t k) {
  const std::string name = platform::ExtractFileName(output);
  const std::string expected = "*.blank" + std::string(VariantTails[k]);
  const std::size_t at = LowerAscii(name).find(".blank.");
  if (at == std::string::npos || name.substr(at + 6) != VariantTails[k]) {
    Raise("The output " + name + " is not named for its template: quillpost.ini takes this one (" +
          DecimalText(TailWidth(VariantTails[k])) + " columns, " +
          (IsAsciiTail(VariantTails[k]) ? "ASCII" : "ANSI") + ") only from a name " + expected +
          ".");
  }
}

void CheckOutputFree(const std::string& output) {
  const std::string dir = platform::ExtractFileDir(output);
  if (!dir.empty() && !platform::DirectoryIdentity(dir)) {
    Raise("The output folder does not exist: " + dir);
  }
  const platform::TSysStatus status = platform::FileStatus(output);
  if (status.IsFailed()) platform::RaiseOpenFailure(output, status.Reason);
  if (status.IsOk()) Raise("The output file already exists: " + output);
}

struct TVariantFile {
  std::size_t Index = 0;
  std::string Output;
  TTemplateForm Form;
  std::string Written;
};

TVariantFile BuildVariant(const TArt& art, std::size_t k, const std::string& output,
                          const TTemplateForm& form, std::vector<std::string>& notes) {
  TVariantFile file{k, output, form, WriteTemplate(art, form)};
  CheckOutputName(output, k);
  CheckOutputFree(output);
  // One line for all of a theme's .asc templates.
  const std::string band =
      "Plain ASCII cannot keep the art beside the report area: in an .asc template its rows are "
      "a band across the whole width.";
  if (LosesSideArt(art, form) && std::find(notes.begin(), notes.end(), band) == notes.end()) {
    notes.push_back(band);
  }
  return file;
}

int MakeTemplate(const TMakerOptions& options) {
  TArt art = ReadInputArt(options, options.Width.value_or(80));
  TTemplateForm form;
  form.Width = options.Width.value_or(art.Width <= 80 ? 80 : art.Width <= 132 ? 132 : 160);
  form.Center = options.Center;
  form.Ascii = options.Ascii;
  form.Area = options.Area;
  const TVariantFile file =
      BuildVariant(art, VariantIndex(form.Width, form.Ascii), options.Output, form, art.Notes);
  WriteFileAtomic(file.Output, StringToBytes(file.Written));
  ShowNotes(art.Notes);
  ShowIniLines(file.Index, PrintedPath(file.Output, options.Ini), options.Area);
  return 0;
}

// All six variants, checked and built before the first is written; the
// wider ones centred, their area moved by the same columns as the art.
int MakeTheme(const TMakerOptions& options) {
  TArt art = ReadInputArt(options, 80);
  // A slash, which every platform takes, unless DIR ends with a delimiter.
  const std::string dir =
      platform::EndsWithDelimiter(options.Dir) ? options.Dir : options.Dir + "/";
  std::vector<TVariantFile> files;
  for (std::size_t k = 0; k < kVariantCount; ++k) {
    TTemplateForm form;
    form.Width = TailWidth(VariantTails[k]);
    form.Center = form.Width > art.Width;
    form.Ascii = IsAsciiTail(VariantTails[k]);
    form.Area = options.Area;
    const std::int32_t shift = form.Center ? (form.Width - art.Width) / 2 : 0;
    form.Area->Left += shift;
    form.Area->Right += shift;
    files.push_back(
        BuildVariant(art, k, dir + "bullet.blank" + std::string(VariantTails[k]), form, art.Notes));
  }
  for (const TVariantFile& file : files) WriteFileAtomic(file.Output, StringToBytes(file.Written));
  ShowNotes(art.Notes);
  platform::WriteOutLine("[" + options.Theme + "]");
  for (const TVariantFile& file : files) {
    ShowIniLines(file.Index, PrintedPath(file.Output, options.Ini), file.Form.Area);
  }
  return 0;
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
