// SPDX-License-Identifier: MIT

// The command lines of preview and show: the command word, its subject (a
// text file, a bulletin number), then the options in any order.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "commands/commands.h"

namespace quillpost {

// "--theme NAME", "--variant TAIL" and "--plain", each at most once (the
// words in any letter case, the values as typed). No value for a command
// line that fits no such command: an unknown word, an option twice, an
// option without its value.
std::optional<TScreenRequest> ParseScreenRequest(const std::vector<std::string>& arguments);

}  // namespace quillpost
