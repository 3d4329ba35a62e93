#include "commands/commands.h"
#include "text/error.h"

namespace quillpost {

void CommandList() { Raise("The list command is not available yet."); }

}  // namespace quillpost
