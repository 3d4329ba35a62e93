// SPDX-License-Identifier: MIT

// The command lines of the commands that ask before they change the board
// (delete, replace, rerender): `--yes` or `-y`, anywhere after the command
// word, answers every question with yes, so that a script or an event of
// the BBS can run them with nobody at the keyboard.
#pragma once

#include <string>
#include <vector>

namespace quillpost {

struct TAnswerOptions {
  std::vector<std::string> Words;  // the command word and the words but the options
  bool Yes = false;
};

// The arguments with every `--yes` and `-y` (in any letter case) taken out
// of the words after the command word.
TAnswerOptions SplitAnswerOptions(const std::vector<std::string>& arguments);

}  // namespace quillpost
