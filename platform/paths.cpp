// The pure path rules, the same on every platform.
#include "platform/platform.h"

namespace quillpost::platform {

namespace {

// A plain loop from the end: find_last_of would search its set of three
// for every byte, and every path of a run passes through here.
std::size_t AfterLastDelimiter(std::string_view path) {
  std::size_t end = path.size();
  while (end > 0 && path[end - 1] != '\\' && path[end - 1] != '/' && path[end - 1] != ':') --end;
  return end;
}

}  // namespace

std::string ExtractFileDir(std::string_view path) {
  return std::string(path.substr(0, AfterLastDelimiter(path)));
}

std::string ExtractFileName(std::string_view path) {
  return std::string(path.substr(AfterLastDelimiter(path)));
}

bool EndsWithDelimiter(std::string_view path) {
  return !path.empty() && (path.back() == '\\' || path.back() == '/');
}

std::string IncludeTrailingDelimiter(std::string_view path) {
  std::string result(path);
  if (!EndsWithDelimiter(result)) result.push_back('\\');
  return result;
}

std::string JoinPath(std::string_view dir, std::string_view name) {
  std::string path;
  path.reserve(dir.size() + 1 + name.size());
  path.append(dir);
  if (!EndsWithDelimiter(dir)) path.push_back('\\');
  path.append(name);
  return path;
}

}  // namespace quillpost::platform
