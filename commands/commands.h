// SPDX-License-Identifier: MIT

// The commands. Each runs to its end or raises quillpost::Error.
#pragma once

#include <string>

namespace quillpost {

// Renders the text file into every variant of every theme as the next
// bulletin. The text file "-", here and for replace and preview, is
// standard input, read to its end.
void CommandNew(const std::string& textPath);

// Shows every theme's bulletins and their titles.
void CommandList();

// Asks for a bulletin, deletes it in every theme and renumbers the rest.
void CommandDelete();

// Deletes the bulletin that `numberText` names (checked before anything
// else), after asking unless `yes`.
void CommandDeleteNumber(const std::string& numberText, bool yes);

// Puts the text file into bulletin n of every theme, after asking unless
// `yes`. The number, and that standard input cannot be both the text and
// the answer, are checked before anything else.
void CommandReplace(const std::string& numberText, const std::string& textPath, bool yes = false);

// Gives bulletin n the number m in every theme; the bulletins between shift
// by one.
void CommandMove(const std::string& fromText, const std::string& toText);

// Renders every bulletin again from its kept text into every variant of
// every theme, after asking unless `yes`.
void CommandRerender(bool yes = false);

// Writes every theme's index screens from the bulletins as they are.
void CommandIndex();

// Checks the text, naming and digest primitives against fixed vectors.
void RunSelfTest();

// Which screen preview and show write, and how. Theme and Variant are as
// typed, empty for the first theme and its first variant.
struct TScreenRequest {
  std::string Subject;  // preview: the text file; show: the bulletin number
  std::string Theme;
  std::string Variant;
  bool Plain = false;  // the rows without colours
};

// Shows the text file as the chosen screen of the next bulletin would hold
// it; writes nothing.
void CommandPreview(const TScreenRequest& request);

// Shows bulletin N of the chosen screen as the callers see it.
void CommandShow(const TScreenRequest& request);

// Shows the chosen theme's index screen of the chosen index variant (the
// first of each when none is named) as the callers see it.
void CommandShowIndex(const TScreenRequest& request);

}  // namespace quillpost
