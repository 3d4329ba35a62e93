#include "commands/commands.h"
#include "text/error.h"

namespace quillpost {

void CommandDelete() { Raise("The delete command is not available yet."); }

}  // namespace quillpost
