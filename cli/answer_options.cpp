// SPDX-License-Identifier: MIT

#include "cli/answer_options.h"

#include "text/strings.h"

namespace quillpost {

TAnswerOptions SplitAnswerOptions(const std::vector<std::string>& arguments) {
  TAnswerOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string word = LowerAscii(arguments[i]);
    if (i > 0 && (word == "--yes" || word == "-y")) {
      options.Yes = true;
    } else {
      options.Words.push_back(arguments[i]);
    }
  }
  return options;
}

}  // namespace quillpost
