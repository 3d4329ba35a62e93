// The pure path rules, the same on every platform.
#include "platform/platform.h"

namespace quillpost::platform {

namespace {

std::size_t AfterLastDelimiter(std::string_view path) {
  const std::size_t last = path.find_last_of("\\/:");
  return last == std::string_view::npos ? 0 : last + 1;
}

}  // namespace

std::string ExtractFileDir(std::string_view path) {
  return std::string(path.substr(0, AfterLastDelimiter(path)));
}

std::string ExtractFileName(std::string_view path) {
  return std::string(path.substr(AfterLastDelimiter(path)));
}

std::string IncludeTrailingDelimiter(std::string_view path) {
  std::string result(path);
  if (result.empty() || (result.back() != '\\' && result.back() != '/')) result.push_back('\\');
  return result;
}

bool SameFileName(std::string_view a, std::string_view b) {
#ifdef _WIN32
  // Bulletin names are ASCII, so ASCII folding is all of Windows' rule here.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
#else
  return a == b;
#endif
}

}  // namespace quillpost::platform
