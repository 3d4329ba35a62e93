// SPDX-License-Identifier: MIT

// What the operator types: bulletin numbers, on the command line or as an
// answer to a question, and the yes of a confirmation.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/platform.h"

namespace quillpost {

// The bulletin that `text` names among 1..count, through the strict number
// conversion of the corners of quillpost.ini, base prefixes and all ("$2"
// is bulletin 2). Raises "Not a bulletin number: "<text>"." or "There is no
// bulletin <n> (existing: 1..<count>).".
std::int32_t BulletinNumber(const std::string& text, std::int32_t count);

// Writes the question as one line and reads the answer: true only for j,
// ja, y or yes, in any letter case and with blanks around it. Anything
// else, the end of the input included, keeps the files.
bool Confirmed(std::initializer_list<platform::TConsoleSpan> question);

}  // namespace quillpost
