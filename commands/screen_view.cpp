// SPDX-License-Identifier: MIT

#include "commands/screen_view.h"

#include <string>
#include <vector>

#include "art/art.h"
#include "art/terminal.h"
#include "base/error.h"
#include "config/loader.h"
#include "config/variants.h"
#include "platform/platform.h"
#include "text/strings.h"

namespace quillpost {

namespace {

using platform::TCharset;
using platform::TConsoleSpan;

const TTheme& ChooseTheme(const TThemeArr& themes, const std::string& name) {
  if (name.empty()) return themes.front();
  const std::string wanted = LowerAscii(name);
  std::string known;
  for (const TTheme& theme : themes) {
    if (LowerAscii(theme.Name) == wanted) return theme;
    known += (known.empty() ? "\"" : ", \"") + theme.Name + "\"";
  }
  Raise("There is no theme \"" + name + "\"; the themes are " + known + ".");
}

// `kind` names the variants in the message: "variant", "index variant".
const TVariant& ChooseVariant(const TTheme& theme, const std::vector<TVariant>& variants,
                              const std::string& tail, const std::string& kind) {
  if (tail.empty()) return variants.front();
  const std::string wanted = LowerAscii(tail);
  std::string known;
  for (const TVariant& variant : variants) {
    if (variant.Tail == wanted) return variant;
    known += (known.empty() ? "" : ", ") + variant.Tail;
  }
  Raise("Theme \"" + theme.Name + "\" has no " + kind + " \"" + tail + "\"; its " + kind +
        "s are " + known + ".");
}

void WriteRow(const TRow& row, bool iceColours, bool colours) {
  const std::vector<TGlyphRun> runs = TerminalRuns(row, iceColours, colours);
  std::vector<TConsoleSpan> spans;
  spans.reserve(runs.size() * 2 + 1);
  for (const TGlyphRun& run : runs) {
    if (!run.Colour.empty()) spans.push_back({run.Colour, TCharset::Native});
    spans.push_back({run.Glyphs, TCharset::Cp437Glyphs});
  }
  // Whatever the row ends in, the next line starts in the terminal's own
  // colours: a pager or a shell prompt after the screen is not painted.
  if (colours) spans.push_back({kColourReset, TCharset::Native});
  platform::WriteOutLine(spans);
}

}  // namespace

TThemeArr LoadThemesToRead(THeldLock& held) {
  const std::string iniPath = IniFilePath();
  TakeReadingLock(held, iniPath);
  return LoadThemes(iniPath);
}

TScreenChoice ChooseScreen(const TThemeArr& themes, const TScreenRequest& request) {
  const TTheme& theme = ChooseTheme(themes, request.Theme);
  return {&theme, &ChooseVariant(theme, theme.Variants, request.Variant, "variant")};
}

TScreenChoice ChooseIndexScreen(const TThemeArr& themes, const TScreenRequest& request) {
  const TTheme& theme = ChooseTheme(themes, request.Theme);
  if (theme.Indexes.empty()) {
    Raise("Theme \"" + theme.Name +
          "\" has no index template; IndexFile and its corners name one.");
  }
  return {&theme, &ChooseVariant(theme, theme.Indexes, request.Variant, "index variant")};
}

void WriteScreen(const TVariant& variant, std::string_view bytes, bool plain) {
  const bool ascii = IsAsciiTail(variant.Tail);
  const bool colours = !plain && !ascii;
  // A caller without ANSI gets an ASCII screen from the board with its pipe
  // codes taken out, so they are played here too, and their colours left.
  const TArt art = PlayDisplayFile(bytes, variant.Width, true);
  if (colours) platform::PrepareScreenOutput();
  for (const TRow& row : art.Screen.Rows) WriteRow(row, art.IceColours, colours);
}

}  // namespace quillpost
