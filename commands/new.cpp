#include "commands/commands.h"
#include "text/error.h"

namespace quillpost {

void CommandNew(const std::string&) { Raise("The new command is not available yet."); }

}  // namespace quillpost
