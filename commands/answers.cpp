// SPDX-License-Identifier: MIT

#include "commands/answers.h"

#include <optional>

#include "base/error.h"
#include "commands/locks.h"
#include "text/strings.h"

namespace quillpost {

std::int32_t BulletinNumber(const std::string& text, std::int32_t count) {
  const std::int32_t n = ParseBulletinNumber(text);
  CheckBulletinNumber(n, count);
  return n;
}

std::int32_t ParseBulletinNumber(const std::string& text) {
  const std::optional<std::int32_t> number = StrictToInt(TrimSpaces(text));
  if (!number) Raise("Not a bulletin number: \"" + text + "\".");
  return *number;
}

void CheckBulletinNumber(std::int32_t n, std::int32_t count) {
  if (n >= 1 && n <= count) return;
  Raise("There is no bulletin " + DecimalText(n) + " (existing: 1.." + DecimalText(count) + ").");
}

std::string ShownTitle(const std::string& title) { return title.empty() ? "(no title)" : title; }

std::string ReadAnswer() {
  NoteAnswerAwaited(true);
  std::string answer = platform::ReadInputLine();
  NoteAnswerAwaited(false);
  return answer;
}

bool Confirmed(std::initializer_list<platform::TConsoleSpan> question) {
  platform::WriteOutLine(question);
  const std::string answer = LowerAscii(TrimSpaces(ReadAnswer()));
  return answer == "j" || answer == "ja" || answer == "y" || answer == "yes";
}

}  // namespace quillpost
