// The one seam between quillpost and the operating system. Everything the
// program needs of the OS is a free function here; each platform implements
// all of them in one file (posix.cpp, win32.cpp), chosen by the build.
//
// Paths, arguments and console text are 8-bit byte strings. On Windows they
// are in the system's ANSI code page and converted to UTF-16 at this seam.
// Failures that the callers must report raise quillpost::Error with the
// platform's message; conditions the callers decide about ("missing",
// "refused") come back as results instead.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"

namespace quillpost::platform {

// ---- Process --------------------------------------------------------------

// The command-line arguments after the program's own name.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// The full path of the running executable.
std::string ExecutablePath();

// ---- Console --------------------------------------------------------------

// How the bytes of a piece of console text are to be read. Titles come from
// display files and are CP437; everything else is in the native code page.
enum class TCharset { Native, Cp437 };

struct TConsoleSpan {
  std::string_view Text;
  TCharset Charset = TCharset::Native;
};

// Writes one line to standard output or standard error, ended by CR LF.
void WriteOutLine(std::string_view line);
void WriteOutLine(std::initializer_list<TConsoleSpan> spans);
void WriteErrLine(std::string_view line);

// Flushes standard output, then reads one line from standard input without
// its line break (CR, LF or CR LF). The end of the input reads as "".
std::string ReadInputLine();

// Text of a UTF-16 file (a configuration saved as "Unicode") as 8-bit
// text: UTF-8 on POSIX, the system's ANSI code page on Windows.
std::string NarrowFromUtf16(const std::u16string& text);

// ---- Files ----------------------------------------------------------------

// True for an existing file (a symbolic link counts as what it points to);
// false for a directory or nothing.
bool FileExists(const std::string& path);

// Reads a whole file opened with sharing deny none. Gives no value when the
// file is larger than maxSize. Raises "Unable to open file \"<path>\":
// <reason>" when it cannot be opened and "Stream read error" on a short read.
std::optional<TByteArray> ReadWholeFile(const std::string& path, std::uint64_t maxSize);

// Creates a new file exclusively (never opening or following anything that
// already stands at the path), writes all bytes, flushes them to stable
// storage and closes it. Raises "Unable to open file \"<path>\": <reason>"
// when it cannot be created and "Stream write error" when a write or the
// flush fails; a partly written file stays.
void WriteNewFile(const std::string& path, const TByteArray& bytes);

// Removes a directory entry that is not a directory (a symbolic link itself,
// never its target). False when nothing was removed.
bool RemoveFile(const std::string& path);

// Renames a file; never replaces an existing entry at `to`. False on failure.
bool RenameNoReplace(const std::string& from, const std::string& to);

// Makes the entries of a directory durable after files were created or
// renamed in it. Best effort: a system that refuses it is not an error.
void SyncDirectory(const std::string& dir);

struct TDirEntry {
  std::string Name;  // without directory
  bool IsDirectory = false;
};

// Every entry of a directory, hidden ones included, without "." and "..",
// in no particular order. A missing or unreadable directory has no entries.
std::vector<TDirEntry> ListDirectory(const std::string& dir);

// What makes two spellings of a path the same directory (device and inode,
// or volume serial and file index). No value when the directory is absent.
struct TFileIdentity {
  std::uint64_t Volume = 0;
  std::uint64_t Index = 0;
  friend bool operator==(const TFileIdentity&, const TFileIdentity&) = default;
};
std::optional<TFileIdentity> DirectoryIdentity(const std::string& dir);

// ---- Paths ----------------------------------------------------------------
// The pure rules hold on every platform, so one quillpost.ini works
// everywhere: the delimiters are backslash, slash and the drive colon.

// Everything up to and including the last delimiter; "" when there is none.
std::string ExtractFileDir(std::string_view path);
// Everything after the last delimiter.
std::string ExtractFileName(std::string_view path);
// Whether the path ends with a backslash or a slash: what a directory must
// end with before a file name is put after it.
bool EndsWithDelimiter(std::string_view path);
// Appends a backslash unless the path ends with a delimiter.
std::string IncludeTrailingDelimiter(std::string_view path);
// The file `name` in directory `dir`: a backslash between them unless dir
// ends with a delimiter.
std::string JoinPath(std::string_view dir, std::string_view name);

// Whether two file names name the same file in one directory: exactly equal
// on POSIX, equal without regard to ASCII letter case on Windows.
bool SameFileName(std::string_view a, std::string_view b);

// Expands a path to a full path: relative paths are put after the current
// directory, and ".", ".." and empty segments are resolved lexically.
std::string FullPath(const std::string& path);

}  // namespace quillpost::platform
