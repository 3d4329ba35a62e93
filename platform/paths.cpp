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

}  // namespace quillpost::platform
