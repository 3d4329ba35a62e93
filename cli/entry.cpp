// SPDX-License-Identifier: MIT

#include "cli/entry.h"

#include <array>

#include "base/error.h"
#include "cli/answer_options.h"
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

// The words but --yes: delete and delete N, replace N FILE, rerender.
template <std::size_t kLeast, std::size_t kMost>
bool FitsAnswered(const TArguments& arguments) {
  const std::size_t words = SplitAnswerOptions(arguments).Words.size();
  return words >= kLeast && words <= kMost;
}

// delete alone is the whole dialogue, as ever; with --yes there would be no
// one to pick the bulletin, so a script must name it.
void RunDelete(const TArguments& arguments) {
  const TAnswerOptions options = SplitAnswerOptions(arguments);
  if (options.Words.size() == 2) return CommandDeleteNumber(options.Words[1], options.Yes);
  if (options.Yes) Raise("delete --yes needs the bulletin's number: quillpost delete N --yes");
  CommandDelete();
}

void RunReplace(const TArguments& arguments) {
  const TAnswerOptions options = SplitAnswerOptions(arguments);
  CommandReplace(options.Words[1], options.Words[2], options.Yes);
}

void RunRerender(const TArguments& arguments) {
  CommandRerender(SplitAnswerOptions(arguments).Yes);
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
    {0, "delete", RunDelete, FitsAnswered<1, 2>},
    {2, "new", [](const TArguments& arguments) { CommandNew(arguments[1]); }},
    {0, "replace", RunReplace, FitsAnswered<3, 3>},
    {3, "move", [](const TArguments& arguments) { CommandMove(arguments[1], arguments[2]); }},
    {0, "rerender", RunRerender, FitsAnswered<1, 1>},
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
