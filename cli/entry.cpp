#include "cli/entry.h"

#include <array>

#include "commands/commands.h"
#include "platform/platform.h"
#include "text/strings.h"

namespace quillpost {

namespace {

using TArguments = std::vector<std::string>;

struct TCommandRow {
  std::size_t ArgumentCount;
  std::string_view Word;  // compared with the lower-cased first argument
  void (*Run)(const TArguments&);
};

// Tried in order; the first row whose count and word both match runs.
constexpr std::array<TCommandRow, 4> kCommands = {{
    {1, "--self-test", [](const TArguments&) { RunSelfTest(); }},
    {1, "list", [](const TArguments&) { CommandList(); }},
    {1, "delete", [](const TArguments&) { CommandDelete(); }},
    {2, "new", [](const TArguments& arguments) { CommandNew(arguments[1]); }},
}};

const TCommandRow* FindCommand(const TArguments& arguments) {
  if (arguments.empty()) return nullptr;
  const std::string word = LowerAscii(arguments[0]);
  for (const TCommandRow& row : kCommands) {
    if (row.ArgumentCount == arguments.size() && row.Word == word) return &row;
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
