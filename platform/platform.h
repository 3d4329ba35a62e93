// SPDX-License-Identifier: MIT

// The one seam between quillpost and the operating system. Everything the
// program needs of the OS is a free function here; each platform implements
// all of them in one file (posix.cpp, win32.cpp, and memory.cpp, a file
// system in memory for tests), chosen by the build, beside the pure rules
// that all of them share (paths.cpp, input_line.cpp and the rest of the
// shared list in CMakeLists.txt).
//
// Paths, arguments and console text are 8-bit byte strings. On Windows they
// are in the system's ANSI code page and converted to UTF-16 at this seam.
// Failures that the callers must report raise quillpost::Error with the
// platform's message; conditions the callers decide about ("missing",
// "refused") come back as results instead.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"

namespace quillpost::platform {

// ---- Process --------------------------------------------------------------

// The command-line arguments after the program's own name.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// The full path of the running executable. On POSIX that is the path it was
// started by (argv[0], looked up along PATH when it is a bare name), so a
// symbolic link counts as the program; the kernel's path of the program's
// file only when that path does not lead to the running program.
std::string ExecutablePath();

// ---- Console --------------------------------------------------------------

// How the bytes of a piece of console text are to be read. Titles come from
// display files and are CP437; everything else is in the native code page.
// The cells of a screen are CP437 glyphs all through, the control range
// included (1 is a face): they are shown as those glyphs wherever CP437 text
// is converted, and where bytes go out unconverted a control byte, which
// would act on the terminal instead of showing, becomes "?" (NUL a blank).
enum class TCharset { Native, Cp437, Cp437Glyphs };

struct TConsoleSpan {
  std::string_view Text;
  TCharset Charset = TCharset::Native;
};

// Sets the console streams up before anything is written: a pipe whose
// reader has gone makes a write fail, which the program reports, instead of
// ending the process without a word.
void PrepareConsole();

// Writes one line to standard output or standard error, ended by CR LF;
// every byte of it, NUL bytes included. Raises "Stream write error" when
// the stream refuses it. Standard output may hold lines back until
// FlushOut; standard error never does.
void WriteOutLine(std::string_view line);
void WriteOutLine(std::initializer_list<TConsoleSpan> spans);
void WriteOutLine(const std::vector<TConsoleSpan>& spans);
void WriteErrLine(std::string_view line);

// Makes standard output draw the SGR colour sequences of a screen for the
// rest of the run, where a console needs to be told (Windows: virtual
// terminal processing, given back as it was when the program ends). A
// terminal of POSIX draws them anyway; a file or a pipe takes them as bytes.
void PrepareScreenOutput();

// Writes out what standard output holds back; raises "Stream write error"
// when it cannot.
void FlushOut();

// Whether a write to standard output has failed because it is a pipe whose
// reader has gone (POSIX: EPIPE; Windows: ERROR_NO_DATA, ERROR_BROKEN_PIPE
// or ERROR_PIPE_NOT_CONNECTED). That write raised "Stream write error" as every
// failed write does; this tells the caller that the reader ended it.
bool OutputReaderGone();

// Flushes standard output (raising as FlushOut does), then reads one line
// from standard input without its line break (CR, LF or CR LF). The end of
// the input reads as "".
std::string ReadInputLine();

// The rest of standard input, to its end, as bytes (what a console gives
// is converted as a typed line is). No value when it holds more than
// maxSize bytes.
std::optional<TByteArray> ReadStandardInput(std::uint64_t maxSize);

// Whether standard output is a terminal (a console on Windows): neither a
// pipe nor a file.
bool OutIsTerminal();

// On a terminal, writes the line over the one ShowProgress wrote before,
// from the start of the terminal's line and without a line break, and
// shows it at once; the next line written to standard output or standard
// error erases it first. Into a pipe or a file nothing is written.
void ShowProgress(std::string_view line);

// Text of a UTF-16 file (a configuration saved as "Unicode") as 8-bit
// text: UTF-8 on POSIX, the system's ANSI code page on Windows.
std::string NarrowFromUtf16(const std::u16string& text);

// ---- Interruption ---------------------------------------------------------

// From here on an interruption of the run (POSIX: SIGINT, SIGTERM, SIGHUP;
// Windows: Ctrl+C, Ctrl+Break, the console closed) no longer ends the
// process: it is noted, and the run asks InterruptRequested where it may
// stop. A run that waits in ReadInputLine for an answer has changed
// nothing and ends at once: `lineAtQuestion` (ended by CR LF) on standard
// output and exit code 130. A later interruption changes nothing more, so
// a second Ctrl+C cannot cut short what the first one let finish.
void WatchInterrupts(std::string_view lineAtQuestion);

// Whether the run was interrupted since WatchInterrupts.
bool InterruptRequested();

// Raises the interruption (base/error.h) once the run was interrupted: at
// the points where stopping leaves nothing changed.
void StopIfInterrupted();

// ---- Files ----------------------------------------------------------------

// The answer of a file operation that the caller judges itself: done, the
// thing to work on was not there, or it failed for the reason given (the
// system's own text, as strerror or FormatMessage give it).
struct TSysStatus {
  enum class TKind { Ok, Missing, Failed };
  TKind Kind = TKind::Ok;
  std::string Reason;  // only for Failed

  bool IsOk() const { return Kind == TKind::Ok; }
  bool IsMissing() const { return Kind == TKind::Missing; }
  bool IsFailed() const { return Kind == TKind::Failed; }
};

// Whether a file stands at the path. Ok: an existing file (a symbolic link
// counts as what it points to). Missing: nothing there, a dangling link, a
// directory (which is no file), or a path through a file as if it were a
// folder. Failed: the system cannot tell (a folder on the way that may not
// be entered, a loop of links, a name too long, a failing disk), with its
// reason: that is no answer that the file is absent.
[[nodiscard]] TSysStatus FileStatus(const std::string& path);

// Whether the user may make a file in the folder, as far as the system
// says without trying (POSIX: access with W_OK). Windows answers true: its
// folders' rights are no attribute to be read, so only a folder's name
// (Program Files) tells there.
bool MayWriteInFolder(const std::string& folder);

// Raises "Unable to open file \"<path>\": <reason>": what a file that
// cannot be opened raises, and what a caller raises for a FileStatus that
// failed, so that one cause gives one line whichever call meets it first.
[[noreturn]] void RaiseOpenFailure(const std::string& path, std::string_view reason);

// Reads a whole file opened with sharing deny none. Gives no value when the
// file is larger than maxSize. Raises "Unable to open file \"<path>\":
// <reason>" when it cannot be opened, also at once for what is no regular
// file (a FIFO, a socket, a device: reading one could block for ever), and
// "Stream read error" on a short read.
std::optional<TByteArray> ReadWholeFile(const std::string& path, std::uint64_t maxSize);

// A file's bytes read into memory that one read leaves to the next: list
// and delete read a title from every bulletin, and a fresh array for each
// would be allocated, zeroed and freed thousands of times. Storage holds
// Capacity bytes and only grows; the bytes past Size are left over from an
// earlier file or were never written: growing clears nothing, so a file
// read into the 64 KiB of the first read touches only the pages its bytes
// fill.
struct TFileBuffer {
  std::unique_ptr<std::uint8_t[]> Storage;
  std::size_t Capacity = 0;
  std::size_t Size = 0;

  std::string_view Text() const { return {reinterpret_cast<const char*>(Storage.get()), Size}; }
};

// Gives the buffer room for `capacity` bytes, its first Size kept.
inline void GrowFileBuffer(TFileBuffer& buffer, std::size_t capacity) {
  std::unique_ptr<std::uint8_t[]> grown(new std::uint8_t[capacity]);
  if (buffer.Size > 0) std::memcpy(grown.get(), buffer.Storage.get(), buffer.Size);
  buffer.Storage = std::move(grown);
  buffer.Capacity = capacity;
}

// The read-buffer policy of ReadListedFile, one for every implementation.
// The limit is one byte more than maxSize, so that a file above it shows.
inline std::size_t ListedReadLimit(std::uint64_t maxSize) {
  return static_cast<std::size_t>(std::min<std::uint64_t>(maxSize, SIZE_MAX - 1)) + 1;
}
// Where the next read may fill the buffer up to: its capacity while there
// is room, else grown, the first time to 64 KiB (bulletins are a few KiB,
// so one read takes almost every one whole), then doubled, never past the
// limit. Size itself when the buffer holds the limit already.
inline std::size_t NextReadEnd(TFileBuffer& buffer, std::size_t limit) {
  constexpr std::size_t kFirstReadSize = 64 * 1024;
  const std::size_t end = std::min(buffer.Capacity, limit);
  if (buffer.Size < end || end == limit) return end;
  GrowFileBuffer(buffer, std::min(std::max(end * 2, kFirstReadSize), limit));
  return buffer.Capacity;
}

// ReadWholeFile for a file that this run's listing of its folder has just
// shown as a file, into `buffer`: nothing is asked about it before it is
// read. It is opened without blocking and read at explicit offsets, which
// a FIFO refuses at once; only what no regular file answers (no bytes at
// all, an error, more than maxSize bytes) is then looked at, so a FIFO, a
// directory or a device that took the file's place after the listing is
// refused as ReadWholeFile refuses it, never waited for. False when the
// file is larger than maxSize.
[[nodiscard]] bool ReadListedFile(const std::string& path, std::uint64_t maxSize,
                                  TFileBuffer& buffer);

// Creates a new file exclusively (never opening or following anything that
// already stands at the path), writes all bytes, flushes them to stable
// storage and closes it. Raises "Unable to open file \"<path>\": <reason>"
// when it cannot be created and "Cannot write <path>: <reason>." when a write or the
// flush fails; a partly written file stays.
void WriteNewFile(const std::string& path, const TByteArray& bytes);

// The next part of a file's bytes; an empty one ends them.
using TNextPart = std::function<std::string_view()>;

// Bytes held whole, given as their one part.
inline TNextPart OnePart(const TByteArray& bytes) {
  return [&bytes, given = false]() mutable {
    if (given) return std::string_view();
    given = true;
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  };
}

// Whether a new file's bytes are flushed before WriteNewFile returns, or
// left to one FlushFiles of the whole set the file belongs to.
enum class TDataFlush { Now, InSet };

// WriteNewFile for bytes that are made a part at a time as they are
// written (the journal of a large change, never held whole in memory).
void WriteNewFileInParts(const std::string& path, const TNextPart& nextPart,
                         TDataFlush flush = TDataFlush::Now);

// Makes the data of these files, written with TDataFlush::InSet and
// closed, durable together, at the cost of one barrier where the system
// offers one. Linux: syncfs of each file system the files' folders lie on,
// once per device (since Linux 5.8 it reports write-back errors; where it
// is refused, EINVAL or ENOSYS, the pool below serves); other systems and
// Windows: fdatasync or FlushFileBuffers of every file from a pool of at
// most 8 threads, no more than the cores. Raises "Cannot write <path>:
// <reason>." for the first file whose flush failed (with syncfs, the first
// file of the device). Threads run only in here. True when the barrier was
// of whole file systems (syncfs), which makes the files' directory entries
// durable too; otherwise their folders are still to be flushed
// (SyncDirectory).
[[nodiscard]] bool FlushFiles(const std::vector<std::string>& paths);

// Removes a directory entry that is not a directory (a symbolic link itself,
// never its target). Missing when there was no such entry.
[[nodiscard]] TSysStatus RemoveFile(const std::string& path);

// Renames a file; never replaces an existing entry at `to`. Missing when
// `from` was not there; an existing `to` is a failure.
[[nodiscard]] TSysStatus RenameNoReplace(const std::string& from, const std::string& to);

// Renames a file over the file that stands at `to`, if any, in one step:
// a reader sees the old file or the new one, never neither. Missing when
// `from` was not there. What gives an existing bulletin new content, and
// the journal its final name.
[[nodiscard]] TSysStatus RenameReplacing(const std::string& from, const std::string& to);

// Makes an empty file at `path` (which must be free) and removes it again:
// whether the folder takes new files and removals now, so that a change
// can be refused with the reason before its first step. Ok, or Failed with
// the system's reason; Missing when the folder is not there.
[[nodiscard]] TSysStatus ProbeNewFile(const std::string& path);

// Makes a directory in an existing folder. Failed with the system's reason
// when it cannot, an entry already standing at the path included; the new
// directory's entry in its parent is durable only once the parent is
// flushed (SyncDirectory).
[[nodiscard]] TSysStatus MakeDirectory(const std::string& dir);

// The answer of a directory flush: the entries created, renamed and removed
// in the folder are on disk (Flushed); the file system offers no way to
// make them so (Unsupported, with what it answered); or the flush failed
// (Failed, with the system's reason), which leaves their fate open.
struct TFlushStatus {
  enum class TKind { Flushed, Unsupported, Failed };
  TKind Kind = TKind::Flushed;
  std::string Reason;  // Unsupported, Failed

  bool IsFlushed() const { return Kind == TKind::Flushed; }
  bool IsUnsupported() const { return Kind == TKind::Unsupported; }
  bool IsFailed() const { return Kind == TKind::Failed; }
};

// Makes the entries of a directory durable after files were created,
// renamed or removed in it; the files' own data is flushed when they are
// written. POSIX: fsync of the folder; a file system that has no flush for
// folders (fsync answers EINVAL or ENOTSUP, as SQLite reads it) counts as
// flushed. Windows: FlushFileBuffers of a handle to the folder, else of the
// last file renamed into it in this run, else Unsupported. The documented
// behaviour each relies on is cited at its implementation.
[[nodiscard]] TFlushStatus SyncDirectory(const std::string& dir);

struct TDirEntry {
  std::string Name;          // without directory
  bool IsDirectory = false;  // a directory, or a link to one
  // Known from the listing to be what FileStatus finds Ok: not a
  // directory, and there through any links (a dangling link is neither).
  // False also where the listing cannot tell (a Windows reparse point).
  bool IsFile = false;
};

struct TDirContents {
  TSysStatus Status;  // Missing: no such directory (or a file of that name)
  std::vector<TDirEntry> Entries;
};

// Every entry of a directory, hidden ones included, without "." and "..",
// in no particular order. A directory that exists but cannot be read is
// Failed with the reason, not an empty one.
[[nodiscard]] TDirContents ListDirectory(const std::string& dir);

// A TDirEntry as the listing meets it: the name is the system's, valid only
// until the visitor returns.
struct TDirEntryView {
  std::string_view Name;
  bool IsDirectory = false;
  bool IsFile = false;
};
using TDirVisitor = std::function<void(const TDirEntryView&)>;

// ListDirectory's entries handed to `visit` one by one as the system gives
// them, none kept: a folder of a large board holds some 6,000 names, and a
// string of its own for each would cost more than the listing. Failed when
// the listing was cut short; the entries already visited are then no
// listing, and the caller drops them. `visit` lists no folder itself: the
// names may lie in a buffer that every listing of the run shares.
[[nodiscard]] TSysStatus VisitDirectory(const std::string& dir, const TDirVisitor& visit);

// What makes two spellings of a path the same directory (device and inode,
// or volume serial and file index). No value when the directory is absent.
struct TFileIdentity {
  std::uint64_t Volume = 0;
  std::uint64_t Index = 0;
  friend bool operator==(const TFileIdentity&, const TFileIdentity&) = default;
};
std::optional<TFileIdentity> DirectoryIdentity(const std::string& dir);

// The same for a directory entry that is no directory, not following a
// symbolic link: two names with one identity are one file under both (a
// rename of the link-then-unlink kind cut short). No value when nothing is
// there or the system cannot say.
std::optional<TFileIdentity> EntryIdentity(const std::string& path);

// Whether the entry is a regular file in its own right: not a symbolic link
// (to anything), a folder, a FIFO or a device. False also when nothing is
// there or the system cannot say.
bool IsRegularFileEntry(const std::string& path);

// ---- Locks ----------------------------------------------------------------
// Two locks, both on quillpost.lock beside the ini, a file of quillpost's
// own that no editor replaces when it saves the ini anew: made by the first
// changing run and never removed. The system drops them when the process
// ends, however it ends: nothing is left on disk that a killed run would
// have to have cleaned up. They are the one deliberate exception to "a file
// is open only for one call": a lock lives as long as its handle.
//
// Run: held exclusively by every changing command from start to end, so
// that only one run at a time changes the bulletins. Change: held
// exclusively while files change and shared by the reading commands, so
// that they see the bulletins before or after a change, never in between.
// A reader makes no lock file: where there is none, no run of this version
// has changed the board. Neither keeps anyone from reading or editing
// quillpost.ini.
//
// Each lock is taken as the version before took it as well (POSIX: the
// ini's folder and the ini itself; Windows: the ini for the change lock),
// so that an older run on the same board is kept out and keeps this one
// out.

enum class TLockKind { Run, Change };
enum class TLockMode { Shared, Exclusive };

struct TFileLock {
  std::intptr_t Handle = -1;  // quillpost.lock; -1 for a reader that found none
  std::intptr_t Legacy = -1;  // what the version before locked
};

// Held: the lock is taken, give it back with UnlockFile. Busy: another
// process holds it in a conflicting mode and the caller would not wait.
// Unsupported: the file system has no locks, so nothing keeps anyone out.
struct TLockStatus {
  enum class TKind { Held, Busy, Unsupported };
  TKind Kind = TKind::Held;
  TFileLock Lock;    // only for Held
  std::string Note;  // Busy: what the lock file says of its holder, unchecked

  bool IsHeld() const { return Kind == TKind::Held; }
  bool IsBusy() const { return Kind == TKind::Busy; }
  bool IsUnsupported() const { return Kind == TKind::Unsupported; }
};

// Takes the lock; when another process holds it in a conflicting mode,
// waits for it (`wait`) or answers Busy. Raises when the file cannot be
// opened (a lock file that is no regular file among it) or the system
// refuses the lock for another reason.
[[nodiscard]] TLockStatus LockFile(const std::string& iniPath, TLockKind kind, TLockMode mode,
                                   bool wait);

// The largest note a holder writes and a Busy answer reads.
inline constexpr std::size_t kMaxLockNote = 64;

// Writes `note` (at most kMaxLockNote bytes) as the whole content of the
// held run lock's file, for a run kept out to say who holds the board. No
// change of the board: a failure is ignored.
void SetLockNote(TFileLock lock, std::string_view note);

// Gives a held lock back.
void UnlockFile(TFileLock lock);

// ---- Paths ----------------------------------------------------------------
// The pure rules hold on every platform, so one quillpost.ini works
// everywhere: the delimiters are backslash, slash and the drive colon.

// Everything up to and including the last delimiter (the folder with its
// delimiter, as a path to join a name to); "" when there is none.
std::string ExtractFilePath(std::string_view path);
// Everything after the last delimiter.
std::string ExtractFileName(std::string_view path);
// The same two, as views of the path.
std::string_view FileDirOf(std::string_view path);
std::string_view FileNameOf(std::string_view path);
// Whether the path ends with a backslash or a slash: what a directory must
// end with before a file name is put after it.
bool EndsWithDelimiter(std::string_view path);
// Appends a backslash unless the path ends with a delimiter.
std::string IncludeTrailingDelimiter(std::string_view path);
// The file `name` in directory `dir`: a backslash between them unless dir
// ends with a delimiter.
std::string JoinPath(std::string_view dir, std::string_view name);
// The same into `path`, whose memory one call leaves to the next.
void JoinPathInto(std::string& path, std::string_view dir, std::string_view name);
// A path from the root with its segments resolved lexically: backslashes
// read as slashes, empty and "." segments dropped, ".." taking away the
// segment before it (never above the root), a trailing delimiter kept as a
// slash. What FullPath gives on POSIX once a relative path has been put
// after the current directory.
std::string ResolveFromRoot(std::string_view path);

// Whether two file names name the same file in one directory: exactly equal
// on POSIX, equal without regard to ASCII letter case on Windows.
bool SameFileName(std::string_view a, std::string_view b);

// Whether a path stands on its own, not after a folder: it begins with a
// delimiter, or with a drive ("C:x"; a bare "C:" names no file).
bool IsAbsolutePath(std::string_view path);

// Expands a path to a full path: relative paths are put after the current
// directory, and ".", ".." and empty segments are resolved lexically.
std::string FullPath(const std::string& path);

// The full path of an existing file with every symbolic link on the way
// followed: one spelling for one file, whichever link leads to it. FullPath
// when the system cannot say (nothing there).
std::string ResolvedPath(const std::string& path);

}  // namespace quillpost::platform
