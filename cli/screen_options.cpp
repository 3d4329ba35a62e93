// SPDX-License-Identifier: MIT

#include "cli/screen_options.h"

#include "text/strings.h"

namespace quillpost {

namespace {

// Takes the value after an option word into `value`; false when there is
// none or the option came before.
bool TakeValue(const std::vector<std::string>& arguments, std::size_t& i, std::string& value,
               bool& seen) {
  if (seen || i + 1 >= arguments.size()) return false;
  seen = true;
  value = arguments[++i];
  return true;
}

}  // namespace

std::optional<TScreenRequest> ParseScreenRequest(const std::vector<std::string>& arguments) {
  if (arguments.size() < 2) return std::nullopt;
  TScreenRequest request;
  request.Subject = arguments[1];
  bool theme = false;
  bool variant = false;
  bool plain = false;
  for (std::size_t i = 2; i < arguments.size(); ++i) {
    const std::string word = LowerAscii(arguments[i]);
    if (word == "--theme") {
      if (!TakeValue(arguments, i, request.Theme, theme)) return std::nullopt;
    } else if (word == "--variant") {
      if (!TakeValue(arguments, i, request.Variant, variant)) return std::nullopt;
    } else if (word == "--plain" && !plain) {
      plain = request.Plain = true;
    } else {
      return std::nullopt;
    }
  }
  return request;
}

}  // namespace quillpost
