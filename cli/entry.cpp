// SPDX-License-Identifier: MIT

#include "cli/entry.h"

#include <array>

#include "cli/screen_options.h"
#include "commands/commands.h"
#include "platform/platform.h"
#include "program/run.h"
#include "text/strings.h"

namespace quillpost {

namespace {

using TArguments = std::vector<std::string>;

struct TCommandRow {
  std::size_t ArgumentCount;  // 0: Fits decides
  std::string_view Word;      // compared with the lower-cased first argument
  void (*Run)(const TArguments&);
  bool (*Fits)(const TArguments&) = nullptr;  // for a command with options
};

bool FitsScreenRequest(const TArguments& arguments) {
  return ParseScreenRequest(arguments).has_value();
}

// Tried in order; the first row whose word matches and whose arguments fit
// (their count, or the row's own Fits) runs.
// show's subject is a bulletin number or the word "index".
void RunShow(const TArguments& arguments) {
  EndQuietlyWhenReaderGoes();
  const TScreenRequest request = *ParseScreenRequest(arguments);
  if (LowerAscii(request.Subject) == "index") {
    CommandShowIndex(request);
  } else {
    CommandShow(request);
  }
}

constexpr std::array<TCommandRow, 10> kCommands = {{
    {1, "--self-test", [](const TArguments&) { RunSelfTest(); }},
    {1, "list",
     [](const TArguments&) {
       EndQuietlyWhenReaderGoes();
       CommandList();
     }},
    {1, "delete", [](const TArguments&) { CommandDelete(); }},
    {2, "new", [](const TArguments& arguments) { CommandNew(arguments[1]); }},
    {3, "replace", [](const TArguments& arguments) { CommandReplace(arguments[1], arguments[2]); }},
    {3, "move", [](const TArguments& arguments) { CommandMove(arguments[1], arguments[2]); }},
    {1, "rerender", [](const TArguments&) { CommandRerender(); }},
    {0, "preview",
     [](const TArguments& arguments) {
       EndQuietlyWhenReaderGoes();
       CommandPreview(*ParseScreenRequest(arguments));
     },
     FitsScreenRequest},
    {0, "show", RunShow, FitsScreenRequest},
    {1, "index", [](const TArguments&) { CommandIndex(); }},
}};

bool Fits(const TCommandRow& row, const TArguments& arguments) {
  return row.Fits != nullptr ? row.Fits(arguments) : row.ArgumentCount == arguments.size();
}

const TCommandRow* FindCommand(const TArguments& arguments) {
  if (arguments.empty()) return nullptr;
  const std::string word = LowerAscii(arguments[0]);
  for (const TCommandRow& row : kCommands) {
    if (row.Word == word && Fits(row, arguments)) return &row;
  }
  return nullptr;
}

}  // namespace

int RunCommandLine(const TArguments& arguments) {
  const TCommandRow* command = FindCommand(arguments);
  if (command == nullptr) {
    ShowUsage();
    return 1;
  }
  command->Run(arguments);
  return 0;
}

}  // namespace quillpost
