// SPDX-License-Identifier: MIT

#include "maker/options.h"

#include "text/strings.h"

namespace quillpost {

namespace {

std::optional<std::int32_t> Number(const std::string& text) {
  if (text.empty() || text.size() > 6) return std::nullopt;
  std::int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

struct TCorner {
  std::int32_t Column;
  std::int32_t Row;
};

std::optional<TCorner> Corner(const std::string& text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return std::nullopt;
  const auto column = Number(text.substr(0, comma));
  const auto row = Number(text.substr(comma + 1));
  if (!column || !row) return std::nullopt;
  return TCorner{*column, *row};
}

}  // namespace

std::optional<TMakerOptions> ParseMakerOptions(const std::vector<std::string>& args) {
  TMakerOptions options;
  if (args.size() == 2 && args[0] == "--check") {
    options.Check = true;
    options.Input = args[1];
    return options;
  }
  std::vector<std::string> files;
  std::optional<TCorner> first;
  std::optional<TCorner> second;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--center") {
      options.Center = true;
    } else if (arg == "--ascii") {
      options.Ascii = true;
    } else if ((arg == "--coord1" || arg == "--coord2") && hasValue) {
      (arg == "--coord1" ? first : second) = Corner(args[++i]);
      if (!(arg == "--coord1" ? first : second)) return std::nullopt;
    } else if (arg == "--width" && hasValue) {
      options.Width = Number(args[++i]);
      if (options.Width != 80 && options.Width != 132 && options.Width != 160) return std::nullopt;
    } else if (arg.rfind("--", 0) == 0) {
      return std::nullopt;
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 2 || first.has_value() != second.has_value()) return std::nullopt;
  options.Input = files[0];
  options.Output = files[1];
  if (first) options.Area = TArea{first->Column, first->Row, second->Column, second->Row};
  return options;
}

}  // namespace quillpost
