// SPDX-License-Identifier: MIT

#include "maker/options.h"

#include "art/art.h"
#include "art/screen.h"
#include "base/error.h"
#include "config/loader.h"
#include "text/strings.h"

namespace quillpost {

namespace {

// A number as quillpost.ini writes one (the same strict conversion), in a range.
std::int32_t NumberOption(const std::string& option, const std::string& value, std::int32_t low,
                          std::int32_t high, const std::string& what) {
  const std::optional<std::int32_t> number = StrictToInt(value);
  if (!number || *number < low || *number > high) {
    Raise(option + " must be " + what + ", not \"" + value + "\".");
  }
  return *number;
}

TCorner CornerOption(const std::string& option, const std::string& value) {
  const std::optional<TCorner> corner = ParseCorner(value);
  if (!corner) {
    Raise(option + " must be a corner X,Y as in quillpost.ini (column and row from 1), not \"" +
          value + "\".");
  }
  return *corner;
}

struct TParsed {
  TMakerOptions Options;
  std::vector<std::string> Files;
  std::optional<TCorner> First;
  std::optional<TCorner> Second;
  bool Index = false;
  std::optional<TCorner> IndexFirst;
  std::optional<TCorner> IndexSecond;
};

void TakeValue(TParsed& parsed, const std::string& option, const std::string& value) {
  TMakerOptions& options = parsed.Options;
  if (option == "--coord1") {
    parsed.First = CornerOption(option, value);
  } else if (option == "--coord2") {
    parsed.Second = CornerOption(option, value);
  } else if (option == "--width") {
    options.Width = NumberOption(option, value, 80, 160, "80, 132 or 160");
    if (*options.Width != 80 && *options.Width != 132 && *options.Width != 160) {
      Raise("--width must be 80, 132 or 160, not \"" + value + "\".");
    }
  } else if (option == "--art-width") {
    options.ArtWidth = NumberOption(option, value, 1, kMaxArtWidth, "a width from 1 to 160");
  } else if (option == "--rows") {
    options.Rows = NumberOption(option, value, 1, kMaxScreenRows,
                                "a number of rows from 1 to " + DecimalText(kMaxScreenRows));
  } else if (option == "--theme") {
    if (value.empty()) Raise("--theme needs the name of the theme's section.");
    options.Theme = value;
  } else if (option == "--index-coord1") {
    parsed.IndexFirst = CornerOption(option, value);
  } else if (option == "--index-coord2") {
    parsed.IndexSecond = CornerOption(option, value);
  } else if (option == "--art80") {
    options.Art80 = value;
  } else if (option == "--art132") {
    options.Art132 = value;
  } else if (option == "--dir") {
    options.Dir = value;
  } else if (option == "--ini") {
    options.Ini = value;
  }
}

bool TakesValue(const std::string& option) {
  for (const char* name :
       {"--coord1", "--coord2", "--width", "--art-width", "--rows", "--theme", "--dir", "--ini",
        "--index-coord1", "--index-coord2", "--art80", "--art132"}) {
    if (option == name) return true;
  }
  return false;
}

void TakeArea(TParsed& parsed) {
  if (parsed.First.has_value() != parsed.Second.has_value()) {
    Raise(std::string(parsed.First ? "--coord1 needs --coord2" : "--coord2 needs --coord1") +
          ": the report area has two corners.");
  }
  if (parsed.First) {
    parsed.Options.Area =
        TArea{parsed.First->X, parsed.First->Y, parsed.Second->X, parsed.Second->Y};
  }
}

// --index and its two corners come together.
void TakeIndexArea(TParsed& parsed) {
  const bool corners = parsed.IndexFirst || parsed.IndexSecond;
  if (corners && !parsed.Index) Raise("--index-coord1 and --index-coord2 go with --index.");
  if (!parsed.Index) return;
  if (!parsed.IndexFirst || !parsed.IndexSecond) {
    Raise("--index needs --index-coord1 and --index-coord2: the index screen's area.");
  }
  parsed.Options.IndexArea = TArea{parsed.IndexFirst->X, parsed.IndexFirst->Y,
                                   parsed.IndexSecond->X, parsed.IndexSecond->Y};
}

void CheckTheme(const TParsed& parsed) {
  const TMakerOptions& options = parsed.Options;
  if (options.Dir.empty()) Raise("--theme needs --dir, the folder for the six templates.");
  if (!options.Area) Raise("--theme needs --coord1 and --coord2: the report area on the art.");
  if (options.Width || options.Center || options.Ascii) {
    Raise("--theme writes all six variants: --width, --center and --ascii do not go with it.");
  }
}

// --check TEMPLATE, with the report area to check it for if one is given.
TMakerOptions CheckOptions(const std::vector<std::string>& args) {
  TParsed parsed;
  parsed.Options.Check = true;
  parsed.Options.Input = args[1];
  for (std::size_t i = 2; i < args.size(); i += 2) {
    if (args[i] != "--coord1" && args[i] != "--coord2") {
      Raise("--check takes only --coord1 and --coord2 beside the template, not " + args[i] + ".");
    }
    if (i + 1 >= args.size()) Raise(args[i] + " needs a value.");
    TakeValue(parsed, args[i], args[i + 1]);
  }
  TakeArea(parsed);
  return parsed.Options;
}

}  // namespace

std::optional<TMakerOptions> ParseMakerOptions(const std::vector<std::string>& args) {
  TParsed parsed;
  TMakerOptions& options = parsed.Options;
  if (args.size() >= 2 && args[0] == "--check") return CheckOptions(args);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--center") {
      options.Center = true;
    } else if (arg == "--ascii") {
      options.Ascii = true;
    } else if (arg == "--force") {
      options.Force = true;
    } else if (arg == "--index") {
      parsed.Index = true;
    } else if (TakesValue(arg)) {
      if (i + 1 >= args.size()) Raise(arg + " needs a value.");
      TakeValue(parsed, arg, args[++i]);
    } else if (arg.rfind("--", 0) == 0) {
      Raise("Unknown option " + arg + ".");
    } else {
      parsed.Files.push_back(arg);
    }
  }
  TakeArea(parsed);
  TakeIndexArea(parsed);
  const bool theme = !options.Theme.empty() || !options.Dir.empty();
  if (parsed.Files.size() != (theme ? 1u : 2u)) return std::nullopt;
  if (theme) CheckTheme(parsed);
  if (!theme && (options.Art80 || options.Art132 || options.IndexArea)) {
    Raise(std::string(options.Art80    ? "--art80"
                      : options.Art132 ? "--art132"
                                       : "--index") +
          " goes with --theme: it is for a theme's variants.");
  }
  options.Input = parsed.Files[0];
  if (!theme) options.Output = parsed.Files[1];
  return options;
}

}  // namespace quillpost
