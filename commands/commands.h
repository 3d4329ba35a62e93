// SPDX-License-Identifier: MIT

// The four commands. Each runs to its end or raises quillpost::Error.
#pragma once

#include <string>

namespace quillpost {

// Renders the text file into every variant of every theme as the next
// bulletin.
void CommandNew(const std::string& textPath);

// Shows every theme's bulletins and their titles.
void CommandList();

// Asks for a bulletin, deletes it in every theme and renumbers the rest.
void CommandDelete();

// Checks the text, naming and digest primitives against fixed vectors.
void RunSelfTest();

}  // namespace quillpost
