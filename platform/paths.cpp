// SPDX-License-Identifier: MIT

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

std::string_view FileDirOf(std::string_view path) {
  return path.substr(0, AfterLastDelimiter(path));
}

std::string_view FileNameOf(std::string_view path) { return path.substr(AfterLastDelimiter(path)); }

std::string ExtractFilePath(std::string_view path) { return std::string(FileDirOf(path)); }

std::string ExtractFileName(std::string_view path) { return std::string(FileNameOf(path)); }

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
  JoinPathInto(path, dir, name);
  return path;
}

void JoinPathInto(std::string& path, std::string_view dir, std::string_view name) {
  path.assign(dir);
  if (!EndsWithDelimiter(dir)) path.push_back('\\');
  path.append(name);
}

bool IsAbsolutePath(std::string_view path) {
  if (path.empty()) return false;
  if (path[0] == '/' || path[0] == '\\') return true;
  return path.size() >= 3 && path[1] == ':';
}

namespace {

// Whether the path, with backslashes read as slashes, is already what
// ResolveFromRoot makes of it: rooted, and no empty, "." or ".." segment.
bool IsResolved(std::string_view path) {
  if (path.empty() || (path.front() != '/' && path.front() != '\\')) return false;
  std::size_t segmentStart = 1;
  for (std::size_t i = 1; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/' && path[i] != '\\') continue;
    const std::string_view segment = path.substr(segmentStart, i - segmentStart);
    const bool last = i == path.size();
    if ((segment.empty() && !last) || segment == "." || segment == "..") return false;
    segmentStart = i + 1;
  }
  return true;
}

}  // namespace

// One pass that writes the result as it goes: a ".." cuts the result back
// to its last slash, which is where the segment before it began. A path
// with nothing to resolve, as almost all are, only has its backslashes
// turned.
std::string ResolveFromRoot(std::string_view path) {
  if (IsResolved(path)) {
    std::string full(path);
    for (char& c : full) {
      if (c == '\\') c = '/';
    }
    return full;
  }
  std::string full;
  full.reserve(path.size() + 1);
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t stop = start;
    while (stop < path.size() && path[stop] != '/' && path[stop] != '\\') ++stop;
    const std::string_view segment = path.substr(start, stop - start);
    start = stop + 1;
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      const std::size_t slash = full.rfind('/');
      full.resize(slash == std::string::npos ? 0 : slash);
      continue;
    }
    full += '/';
    full += segment;
  }
  if (full.empty()) return "/";
  if (EndsWithDelimiter(path)) full += '/';
  return full;
}

}  // namespace quillpost::platform
