// SPDX-License-Identifier: MIT

#include "commands/answers.h"

#include <optional>

#include "base/error.h"
#include "text/strings.h"

namespace quillpost {

std::int32_t BulletinNumber(const std::string& text, std::int32_t count) {
  const std::optional<std::int32_t> number = StrictToInt(text);
  if (!number) Raise("Not a bulletin number: \"" + text + "\".");
  if (*number < 1 || *number > count) {
    Raise("There is no bulletin " + DecimalText(*number) + " (existing: 1.." + DecimalText(count) +
          ").");
  }
  return *number;
}

bool Confirmed(std::initializer_list<platform::TConsoleSpan> question) {
  platform::WriteOutLine(question);
  const std::string answer = LowerAscii(TrimSpaces(platform::ReadInputLine()));
  return answer == "j" || answer == "ja" || answer == "y" || answer == "yes";
}

}  // namespace quillpost
