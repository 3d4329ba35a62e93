// SPDX-License-Identifier: MIT

// A file system in memory behind the platform seam, for tests only: the
// library built from memory.cpp implements every function of platform.h on
// it, and records every call that changes it. From that record it can say
// what a disk could hold after a power loss at any point: what was flushed
// survives (a file's data after its flush, a directory's entries after the
// directory's flush), and of what was not, any prefix of the operations in
// the order they were made.
//
// Paths are absolute POSIX paths; directories exist only as listed in Dirs.
// Locks keep nobody out (one process); the console is a string.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/bytes.h"

namespace quillpost::platform::memory {

struct TDisk {
  std::map<std::string, TByteArray> Files;  // by full path
  std::set<std::string> Dirs;               // full paths ending in '/'
  // A file under more than one name (a rename by link halfway made): each
  // further name -> the first of its names in path order.
  std::map<std::string, std::string> Links;
  friend bool operator==(const TDisk&, const TDisk&) = default;
};

// Makes the disk the file system's content and starts a new record.
void Load(const TDisk& disk);

// The content as the running program sees it.
TDisk Live();

// The operations recorded since Load (flushes included).
std::size_t OperationCount();

// Every content the disk may have after a power loss at any point since
// Load: for each number of operations made, what was flushed plus each
// prefix of the rest, the empty one included. Each distinct content once, in
// the order of the points where it first appears.
std::vector<TDisk> CrashStates();

// Renames that must not replace are made as NFS and FUSE make them: a
// link under the new name, then the old name removed, two operations, so
// that a power loss between them leaves the file under both names. Off
// after the start; stays as set across Load.
void SetRenameByLink(bool byLink);

void SetExecutablePath(const std::string& path);

// The console: standard input to be read, and what was written.
void SetInput(const std::string& input);
const std::string& Out();

}  // namespace quillpost::platform::memory
