#include "cli/entry.h"

#include <array>
#include <exception>

#include "base/error.h"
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
constexpr std::array<TCommandRow, 6> kCommands = {{
    {1, "--self-test", [](const TArguments&) { RunSelfTest(); }},
    {1, "list", [](const TArguments&) { CommandList(); }},
    {1, "delete", [](const TArguments&) { CommandDelete(); }},
    {2, "new", [](const TArguments& arguments) { CommandNew(arguments[1]); }},
    {3, "replace", [](const TArguments& arguments) { CommandReplace(arguments[1], arguments[2]); }},
    {3, "move", [](const TArguments& arguments) { CommandMove(arguments[1], arguments[2]); }},
}};

const TCommandRow* FindCommand(const TArguments& arguments) {
  if (arguments.empty()) return nullptr;
  const std::string word = LowerAscii(arguments[0]);
  for (const TCommandRow& row : kCommands) {
    if (row.ArgumentCount == arguments.size() && row.Word == word) return &row;
  }
  return nullptr;
}

int ReportError(const std::string& message) {
  try {
    platform::WriteErrLine("quillpost: ERROR: " + message);
  } catch (...) {
    // Standard error itself is gone; the exit code still tells.
  }
  return 1;
}

}  // namespace

int RunProgram(const TArguments& arguments) {
  try {
    const TCommandRow* command = FindCommand(arguments);
    if (command == nullptr) {
      ShowUsage();
      platform::FlushOut();
      return 1;
    }
    command->Run(arguments);
    // Output that never reached its reader is a failure like any other.
    platform::FlushOut();
    return 0;
  } catch (const Error& error) {
    return ReportError(error.Message);
  } catch (const std::bad_alloc&) {
    return ReportError("Out of memory");
  } catch (const std::exception& error) {
    return ReportError(error.what());
  }
}

}  // namespace quillpost
