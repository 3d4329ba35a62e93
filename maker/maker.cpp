// SPDX-License-Identifier: MIT

#include "maker/maker.h"

#include <array>
#include <exception>
#include <new>
#include <string_view>

#include "art/art.h"
#include "base/error.h"
#include "cli/version.h"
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
  static constexpr std::array<std::string_view, 12> kUsage = {
      "quillpost-template " QUILLPOST_VERSION
      " - turns ANSI art into a quillpost bulletin template",
      "",
      "Usage:",
      "  quillpost-template ART OUTPUT [--coord1 X,Y --coord2 X,Y] [--width 80|132|160]",
      "                     [--center] [--ascii]",
      "  quillpost-template --check TEMPLATE",
      "",
      "--coord1/--coord2  the report area's corners as in quillpost.ini (column,row from 1)",
      "--width            the template's screen width (default: the art's own)",
      "--center           the art in the middle of a wider screen instead of at the left",
      "--ascii            a plain .asc template: lines and blocks as ASCII, no colours",
      "--check            whether a template's lines are its screen rows",
  };
  for (std::string_view line : kUsage) platform::WriteOutLine(line);
}

// The quillpost.ini lines of the variant that has this width and kind.
void ShowIniLines(const TMakerOptions& options, std::int32_t width) {
  const std::size_t variant = (width == 132   ? 1u
                               : width == 160 ? 2u
                                              : 0u) +
                              (options.Ascii ? 3u : 0u);
  platform::WriteOutLine(std::string(BlankKeys[variant]) + "=" + options.Output);
  if (!options.Area) return;
  const TArea& area = *options.Area;
  platform::WriteOutLine(std::string(Coord1Keys[variant]) + "=" + DecimalText(area.Left) + "," +
                         DecimalText(area.Top));
  platform::WriteOutLine(std::string(Coord2Keys[variant]) + "=" + DecimalText(area.Right) + "," +
                         DecimalText(area.Bottom));
}

int MakeTemplate(const TMakerOptions& options) {
  const std::string bytes = BytesToString(ReadFileText(options.Input));
  // Without a SAUCE record the art is read at --width, unless it is to be
  // centred: then it is narrower than the screen, and 80 columns wide.
  const TArt art = ReadArt(bytes, options.Center ? 80 : options.Width.value_or(80), options.Input);
  TTemplateForm form;
  form.Width = options.Width.value_or(art.Width <= 80 ? 80 : art.Width <= 132 ? 132 : 160);
  form.Center = options.Center;
  form.Ascii = options.Ascii;
  form.Area = options.Area;
  const std::string written = WriteTemplate(art, form);
  const platform::TSysStatus output = platform::FileStatus(options.Output);
  if (output.IsFailed()) platform::RaiseOpenFailure(options.Output, output.Reason);
  if (output.IsOk()) Raise("The output file already exists: " + options.Output);
  WriteFileAtomic(options.Output, StringToBytes(written));
  ShowIniLines(options, form.Width);
  return 0;
}

// A template without a SAUCE record is as wide as its name says: quillpost
// names the wide variants .c132. and .c160.
std::int32_t WidthFromName(const std::string& path) {
  const std::string name = LowerAscii(platform::ExtractFileName(path));
  if (name.find(".c132.") != std::string::npos) return 132;
  if (name.find(".c160.") != std::string::npos) return 160;
  return 80;
}

int CheckTemplate(const std::string& path) {
  const TRowCheck check = CheckScreenRows(BytesToString(ReadFileText(path)), WidthFromName(path));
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

}  // namespace

int RunMaker(const std::vector<std::string>& args) {
  try {
    const std::optional<TMakerOptions> options = ParseMakerOptions(args);
    if (!options) {
      ShowMakerUsage();
      return 1;
    }
    return options->Check ? CheckTemplate(options->Input) : MakeTemplate(*options);
  } catch (const Error& error) {
    platform::WriteErrLine(std::string(kName) + ": ERROR: " + error.what());
  } catch (const std::bad_alloc&) {
    platform::WriteErrLine(std::string(kName) + ": ERROR: Out of memory");
  } catch (const std::exception& error) {
    platform::WriteErrLine(std::string(kName) + ": ERROR: " + error.what());
  }
  return 1;
}

}  // namespace quillpost
