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

// A number as the command line gives it, before anything is looked at:
// the typed answer's rule (blanks around it allowed, "$2" is 2). Raises
// "Not a bulletin number: "<text>"." with the text as given.
std::int32_t ParseBulletinNumber(const std::string& text);

// Raises "There is no bulletin <n> (existing: 1..<count>)." unless n is
// one of 1..count.
void CheckBulletinNumber(std::int32_t n, std::int32_t count);

// A title as list shows it: "(no title)" for none.
std::string ShownTitle(const std::string& title);
// The operator's answer line; meanwhile the run lock's note says that the
// run waits for it.
std::string ReadAnswer();

// Writes the question as one line and reads the answer: true only for j,
// ja, y or yes, in any letter case and with blanks around it. Anything
// else, the end of the input included, keeps the files.
bool Confirmed(std::initializer_list<platform::TConsoleSpan> question);

}  // namespace quillpost
