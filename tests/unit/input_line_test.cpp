// SPDX-License-Identifier: MIT

// The one rule by which every implementation of the seam ends an answer
// typed on standard input.
#include "platform/input_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillpost::platform {
namespace {

using namespace std::string_literals;

// Every line the input gives, up to and including the first "" after its
// end.
std::vector<std::string> Lines(const std::string& input) {
  TInputLineState state;
  std::size_t pos = 0;
  const auto next = [&] {
    return pos == input.size() ? -1 : static_cast<int>(static_cast<unsigned char>(input[pos++]));
  };
  std::vector<std::string> lines;
  while (lines.size() < 8) {
    lines.push_back(TakeInputLine(state, next));
    if (pos == input.size() && lines.back().empty()) break;
  }
  return lines;
}

TEST(TakeInputLine, EndsAtCrLfOrCrLfAndAtTheEndOfTheInput) {
  struct TCase {
    std::string Input;
    std::vector<std::string> Lines;
  };
  const TCase cases[] = {
      {"2\nj\n", {"2", "j", ""}},
      {"2\r\nj\r\n", {"2", "j", ""}},
      {"2\rj\r", {"2", "j", ""}},
      {"2\r\n\r\nj", {"2", "", "j", ""}},  // an empty answer between two lines
      {"2\n\rj", {"2", "", "j", ""}},      // LF then CR: two line ends
      {"j", {"j", ""}},
      {"", {""}},
      {"2\0\xff\n"s, {"2\0\xff"s, ""}},
  };
  for (const TCase& c : cases) EXPECT_EQ(Lines(c.Input), c.Lines) << c.Input;
}

}  // namespace
}  // namespace quillpost::platform
