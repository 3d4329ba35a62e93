// The commands. Each runs to its end or raises quillpost::Error.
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

// Puts the text file into bulletin n of every theme, after asking.
void CommandReplace(const std::string& numberText, const std::string& textPath);

// Gives bulletin n the number m in every theme; the bulletins between shift
// by one.
void CommandMove(const std::string& fromText, const std::string& toText);

// Checks the text, naming and digest primitives against fixed vectors.
void RunSelfTest();

}  // namespace quillpost
