// SPDX-License-Identifier: MIT

// The platform layer on POSIX systems (Linux first). Sections follow the
// order of platform.h so that this file and win32.cpp read side by side.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE  // renameat2
#endif
// 64-bit sizes, offsets and inode numbers on 32-bit systems too (armhf):
// without them readdir fails on a file system with 64-bit inode numbers or
// directory cookies, and a directory looks empty.
#define _FILE_OFFSET_BITS 64

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "base/error.h"
#include "platform/charset.h"
#include "platform/cp437.h"
#include "platform/hooks.h"
#include "platform/input_line.h"
#include "platform/platform.h"
#include "platform/utf8.h"

namespace quillpost::platform {

using testing::TOperation;

namespace {

std::string SystemReason(int error) { return std::strerror(error); }

// Closes a descriptor on every way out of a function.
struct TFdGuard {
  int Fd;
  ~TFdGuard() {
    if (Fd >= 0) ::close(Fd);
  }
  int Release() {
    const int fd = Fd;
    Fd = -1;
    return fd;
  }
};

}  // namespace

// ---- Process --------------------------------------------------------------

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

namespace {

// What the kernel says the running program is, or "" when it does not say
// (no /proc, as in some chroots).
std::string KernelExecutablePath() {
  std::string buffer(4096, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return "";
  buffer.resize(static_cast<std::size_t>(length));
  return buffer;
}

// A file the shell would start: a regular file (through any links) that
// may be executed. Its status is kept for the comparison with the running
// program, which then needs no second look at the same file.
bool IsStartableFile(const std::string& path, struct stat& status) {
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

// Whether the started file (by its status) is the running program's file.
// When the kernel's path cannot be looked at, there is nothing to hold it
// against.
bool IsRunningProgram(const struct stat& started, const std::string& kernelPath) {
  struct stat running {};
  if (kernelPath.empty() || ::stat(kernelPath.c_str(), &running) != 0) return true;
  return started.st_dev == running.st_dev && started.st_ino == running.st_ino;
}

// The path the program was started by, found the way the shell found it:
// argv[0] when it holds a slash (then relative to the current directory),
// otherwise the first startable file of that name along PATH, where an
// empty entry means the current directory; `status` is that file's. ""
// when there is none.
std::string StartedAs(struct stat& status) {
  const std::string name = program_invocation_name != nullptr ? program_invocation_name : "";
  if (name.empty()) return "";
  if (name.find('/') != std::string::npos) return IsStartableFile(name, status) ? name : "";
  const char* search = std::getenv("PATH");
  if (search == nullptr) return "";
  std::string_view rest = search;
  for (;;) {
    const std::size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    const std::string candidate = (dir.empty() ? std::string(".") : std::string(dir)) + "/" + name;
    if (IsStartableFile(candidate, status)) return candidate;
    if (colon == std::string_view::npos) return "";
    rest.remove_prefix(colon + 1);
  }
}

}  // namespace

// A symbolic link to the program counts as the program, so that one
// installed copy serves many boards, each with a link in its own folder.
// The kernel's path (the link's target) is the answer only when the path
// the program was started by cannot be found again, or leads elsewhere: a
// caller that set argv[0] to something else, or a shell that remembered an
// older place of the command than PATH now gives.
std::string ExecutablePath() {
  if (auto path = hooks::ExecutablePathOverride()) return *path;
  const std::string kernelPath = KernelExecutablePath();
  const int kernelError = errno;
  struct stat status {};
  const std::string started = StartedAs(status);
  if (!started.empty() && IsRunningProgram(status, kernelPath)) return FullPath(started);
  if (kernelPath.empty()) {
    Raise("Cannot determine the path of the executable: " + SystemReason(kernelError));
  }
  return kernelPath;
}

// ---- Console --------------------------------------------------------------

namespace {

// Whether the user's locale (LC_ALL, LC_CTYPE, LANG) asks for UTF-8, from
// its name: the program never switches its own locale, and never loads
// locale data (see charset.h).
bool ConsoleIsUtf8() {
  static const bool utf8 = LocaleIsUtf8(
      CharsetLocale(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG")));
  return utf8;
}

bool& ReaderGone() {
  static bool gone = false;
  return gone;
}

// A failed write's reason: standard output's reader may have gone.
[[noreturn]] void RaiseWriteError(std::FILE* stream) {
  if (stream == stdout && errno == EPIPE) ReaderGone() = true;
  Raise("Stream write error");
}

void WriteBytes(std::FILE* stream, std::string_view text) {
  if (text.empty()) return;
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stream) != text.size()) RaiseWriteError(stream);
}

void Flush(std::FILE* stream) {
  errno = 0;
  if (std::fflush(stream) != 0) RaiseWriteError(stream);
}

// Captured output stays in bytes, as a console that is no UTF-8 one gets it.
void AppendSpan(std::string& line, const TConsoleSpan& span) {
  const bool utf8 = !hooks::ConsoleCaptured() && ConsoleIsUtf8();
  if (span.Charset == TCharset::Cp437Glyphs) {
    if (utf8) return AppendCp437GlyphsAsUtf8(line, span.Text);
    return AppendCp437GlyphsAsBytes(line, span.Text);
  }
  if (span.Charset == TCharset::Cp437 && utf8) return AppendCp437AsUtf8(line, span.Text);
  line += span.Text;
}

// How many bytes of a progress line stand on the terminal's current line.
std::size_t& ProgressShown() {
  static std::size_t shown = 0;
  return shown;
}

// Blanks over the progress line, and the cursor back at its start, so that
// the next line begins on a clean line.
void EraseProgress() {
  std::size_t& shown = ProgressShown();
  if (shown == 0) return;
  std::string blank = "\r";
  blank.append(shown, ' ');
  blank += '\r';
  shown = 0;
  WriteBytes(stdout, blank);
}

void WriteSpans(const TConsoleSpan* begin, const TConsoleSpan* end) {
  if (hooks::Enter(TOperation::ConsoleOut)) Raise("Stream write error");
  // One line's room for the run: list writes a line per bulletin.
  static std::string line;
  line.clear();
  for (const TConsoleSpan* span = begin; span != end; ++span) AppendSpan(line, *span);
  line += "\r\n";
  if (hooks::ConsoleCaptured()) return hooks::CaptureOut(line);
  EraseProgress();
  WriteBytes(stdout, line);
}

// What the signal handler needs, set before it is installed: it may touch
// nothing but these.
volatile std::sig_atomic_t gInterrupted = 0;
volatile std::sig_atomic_t gAtQuestion = 0;
char gQuestionLine[256];
std::size_t gQuestionLineSize = 0;

// A run at a question has changed nothing: it ends at once, with only what
// a handler may call. Otherwise the run is told and stops, or finishes its
// change, where it may.
extern "C" void OnInterrupt(int) {
  if (gAtQuestion != 0) {
    static_cast<void>(!::write(STDOUT_FILENO, gQuestionLine, gQuestionLineSize));
    ::_exit(130);
  }
  gInterrupted = 1;
}

}  // namespace

void PrepareConsole() { std::signal(SIGPIPE, SIG_IGN); }

void WriteOutLine(std::string_view line) { WriteOutLine({TConsoleSpan{line}}); }

void WriteOutLine(std::initializer_list<TConsoleSpan> spans) {
  WriteSpans(spans.begin(), spans.end());
}

void WriteOutLine(const std::vector<TConsoleSpan>& spans) {
  WriteSpans(spans.data(), spans.data() + spans.size());
}

void PrepareScreenOutput() {}

void WriteErrLine(std::string_view line) {
  std::string text(line);
  text += "\r\n";
  if (hooks::ConsoleCaptured()) return hooks::CaptureErr(text);
  try {
    EraseProgress();
  } catch (const Error&) {
    // Standard output may be the very failure being reported.
  }
  // Keeps the order of the two streams on one terminal. Whether standard
  // output still works is not this line's business: it may be the very
  // failure being reported.
  std::fflush(stdout);
  WriteBytes(stderr, text);
  Flush(stderr);
}

void FlushOut() {
  if (hooks::ConsoleCaptured()) return;
  Flush(stdout);
}

bool OutputReaderGone() { return ReaderGone(); }

std::string ReadInputLine() {
  if (hooks::ConsoleCaptured()) return hooks::CaptureReadLine();
  Flush(stdout);
  static TInputLineState state;
  gAtQuestion = 1;
  // An interruption that came before the question ends the run here.
  if (gInterrupted != 0) OnInterrupt(SIGINT);
  std::string line = TakeInputLine(state, [] {
    const int c = std::getchar();
    return c == EOF ? -1 : c;
  });
  gAtQuestion = 0;
  return line;
}

std::optional<TByteArray> ReadStandardInput(std::uint64_t maxSize) {
  std::string bytes;
  if (hooks::ConsoleCaptured()) {
    bytes = hooks::CaptureReadRest();
  } else {
    char buffer[65536];
    for (;;) {
      const std::size_t got = std::fread(buffer, 1, sizeof buffer, stdin);
      bytes.append(buffer, got);
      if (bytes.size() > maxSize) return std::nullopt;
      if (got < sizeof buffer) break;
    }
    if (std::ferror(stdin) != 0) Raise("Cannot read standard input: " + SystemReason(errno));
  }
  if (bytes.size() > maxSize) return std::nullopt;
  return TByteArray(bytes.begin(), bytes.end());
}

bool OutIsTerminal() { return !hooks::ConsoleCaptured() && ::isatty(STDOUT_FILENO) == 1; }

void ShowProgress(std::string_view line) {
  if (!OutIsTerminal()) return;
  std::string text = "\r";
  text += line;
  // A shorter line leaves none of the longer one's tail standing.
  std::size_t& shown = ProgressShown();
  if (shown > line.size()) text.append(shown - line.size(), ' ');
  shown = std::max(shown, line.size());
  WriteBytes(stdout, text);
  Flush(stdout);
}

// ---- Interruption ---------------------------------------------------------

// With SA_RESTART the run's own calls go on as if nothing came: it is told
// by the flag alone. A read of the answer ends in the handler itself.
void WatchInterrupts(std::string_view lineAtQuestion) {
  if (hooks::ConsoleCaptured()) return;
  const std::size_t size = std::min(lineAtQuestion.size(), sizeof gQuestionLine - 2);
  std::memcpy(gQuestionLine, lineAtQuestion.data(), size);
  gQuestionLine[size] = '\r';
  gQuestionLine[size + 1] = '\n';
  gQuestionLineSize = size + 2;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

bool InterruptRequested() { return gInterrupted != 0; }

std::string NarrowFromUtf16(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t code = text[i];
    const bool high = code >= 0xD800 && code <= 0xDBFF;
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = 0xFFFD;  // a lone surrogate has no character
    }
    AppendUtf8(out, code);
  }
  return out;
}

// ---- Files ----------------------------------------------------------------

// ENOENT is nothing there (a dangling link too); ENOTDIR is a file on the
// way used as a folder, which cannot hold the file either. Every other
// error (EACCES, ELOOP, ENAMETOOLONG, EIO, ...) leaves the question open.
bool MayWriteInFolder(const std::string& folder) { return ::access(folder.c_str(), W_OK) == 0; }

TSysStatus FileStatus(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    if (!S_ISDIR(info.st_mode)) return TSysStatus{};
    return TSysStatus{TSysStatus::TKind::Missing, {}};
  }
  if (errno == ENOENT || errno == ENOTDIR) return TSysStatus{TSysStatus::TKind::Missing, {}};
  return TSysStatus{TSysStatus::TKind::Failed, SystemReason(errno)};
}

std::optional<TByteArray> ReadWholeFile(const std::string& path, std::uint64_t maxSize) {
  if (hooks::Enter(TOperation::ReadFile)) RaiseOpenFailure(path, SystemReason(EIO));
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a
  // writer, for ever. What is opened is then refused unless it is a file.
  TFdGuard file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (file.Fd < 0) RaiseOpenFailure(path, SystemReason(errno));
  struct stat info {};
  if (::fstat(file.Fd, &info) != 0) Raise("Stream read error");
  if (!S_ISREG(info.st_mode)) RaiseOpenFailure(path, "not a regular file");
  const auto size = static_cast<std::uint64_t>(info.st_size);
  if (size > maxSize) return std::nullopt;
  TByteArray bytes(static_cast<std::size_t>(size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(file.Fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) Raise("Stream read error");
    done += static_cast<std::size_t>(got);
  }
  return bytes;
}

namespace {

[[noreturn]] void RaiseWriteFailure(const std::string& path, int error) {
  Raise("Cannot write " + path + ": " + SystemReason(error) + ".");
}

// For what a listed file answered as no regular file would: the open file
// is looked at after all, and what is not a regular file refused with the
// words ReadWholeFile uses.
void RefuseUnlessRegular(int fd, const std::string& path) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) Raise("Stream read error");
  if (!S_ISREG(info.st_mode)) RaiseOpenFailure(path, "not a regular file");
}

}  // namespace

// pread, not read: a pipe has no offsets and refuses it at once (ESPIPE),
// so a FIFO put in the file's place never gets as far as a read that
// could wait or take a writer's bytes for the file's. A regular file ends
// where a read comes back short; a file that fills the buffer is read on
// until one does.
bool ReadListedFile(const std::string& path, std::uint64_t maxSize, TFileBuffer& buffer) {
  if (hooks::Enter(TOperation::ReadFile)) RaiseOpenFailure(path, SystemReason(EIO));
  hooks::ListedReadOpening(path);
  TFdGuard file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (file.Fd < 0) RaiseOpenFailure(path, SystemReason(errno));
  const std::size_t limit = ListedReadLimit(maxSize);
  buffer.Size = 0;
  for (;;) {
    const std::size_t end = NextReadEnd(buffer, limit);
    if (buffer.Size == end) break;
    const std::size_t room = end - buffer.Size;
    const ssize_t got =
        ::pread(file.Fd, buffer.Storage.get() + buffer.Size, room, static_cast<off_t>(buffer.Size));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      RefuseUnlessRegular(file.Fd, path);
      Raise("Stream read error");
    }
    buffer.Size += static_cast<std::size_t>(got);
    if (static_cast<std::size_t>(got) < room) break;
  }
  // Nothing at all is what /dev/null gives too; above the limit, a device
  // that never ends.
  if (buffer.Size == 0 || buffer.Size >= limit) RefuseUnlessRegular(file.Fd, path);
  return buffer.Size < limit;
}

namespace {

// Writes every byte, flushes them to stable storage and closes the file;
// "Cannot write <path>: <reason>." when any of it fails. The rename that
// follows a write must never expose a name whose data is not yet on disk:
// a crash after it would otherwise leave an empty file.
void WriteAll(int fd, std::string_view bytes, const std::string& path) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    // A write that takes nothing without an error is a full disk.
    if (put <= 0) RaiseWriteFailure(path, put < 0 ? errno : ENOSPC);
    done += static_cast<std::size_t>(put);
  }
}

void WriteAllSyncAndClose(TFdGuard& file, const TNextPart& nextPart, const std::string& path,
                          TDataFlush flush) {
  std::string_view part = nextPart();
  if (!part.empty()) hooks::ChangePoint();
  for (; !part.empty(); part = nextPart()) WriteAll(file.Fd, part, path);
  if (flush == TDataFlush::Now) {
    hooks::ChangePoint();
    if (hooks::Enter(TOperation::Flush)) RaiseWriteFailure(path, EIO);
    if (::fsync(file.Fd) != 0) RaiseWriteFailure(path, errno);
  }
  // Some file systems (NFS) report a failed write only when closing.
  if (::close(file.Release()) != 0) RaiseWriteFailure(path, errno);
}

}  // namespace

void WriteNewFileInParts(const std::string& path, const TNextPart& nextPart, TDataFlush flush) {
  if (hooks::Enter(TOperation::WriteFile)) RaiseOpenFailure(path, SystemReason(ENOSPC));
  // O_EXCL with O_NOFOLLOW: whatever appeared at the name since the caller
  // cleared it, a planted symbolic link above all, is refused, not opened.
  hooks::ChangePoint();
  TFdGuard file{::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666)};
  if (file.Fd < 0) RaiseOpenFailure(path, SystemReason(errno));
  WriteAllSyncAndClose(file, nextPart, path, flush);
}

void WriteNewFile(const std::string& path, const TByteArray& bytes) {
  WriteNewFileInParts(path, OnePart(bytes));
}

namespace {

// The flush of one file's data; 0 when it was made, else the error.
int FlushData(const std::string& path) {
  const TFdGuard file{::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC)};
  if (file.Fd < 0) return errno;
  hooks::RecordFileFlush(path, std::hash<std::thread::id>{}(std::this_thread::get_id()));
#ifdef __APPLE__
  const int flushed = ::fsync(file.Fd);
#else
  const int flushed = ::fdatasync(file.Fd);
#endif
  return flushed == 0 ? 0 : errno;
}

// Every file flushed from a few threads, each taking the next file still to
// flush; the first failure in the order of the files is raised.
void FlushInPool(const std::vector<std::string>& paths) {
  std::vector<int> errors(paths.size(), 0);
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < paths.size(); i = next++) errors[i] = FlushData(paths[i]);
  };
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t threads = std::min({std::size_t{8}, cores, paths.size()});
  std::vector<std::thread> pool;
  for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& thread : pool) thread.join();
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (errors[i] != 0) RaiseWriteFailure(paths[i], errors[i]);
  }
}

#ifdef __linux__
// One syncfs for each file system that holds a file of the set, asked of
// its first file. False when the system refuses syncfs itself, so that the
// pool flushes the files one by one.
bool SyncFileSystems(const std::vector<std::string>& paths) {
  std::vector<std::pair<dev_t, const std::string*>> devices;
  for (const std::string& path : paths) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) RaiseWriteFailure(path, errno);
    const bool seen = std::any_of(devices.begin(), devices.end(),
                                  [&](const auto& device) { return device.first == info.st_dev; });
    if (!seen) devices.emplace_back(info.st_dev, &path);
  }
  for (const auto& [device, path] : devices) {
    const TFdGuard file{::open(path->c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC)};
    if (file.Fd < 0) RaiseWriteFailure(*path, errno);
    if (::syncfs(file.Fd) == 0) continue;
    if (errno == EINVAL || errno == ENOSYS) return false;
    RaiseWriteFailure(*path, errno);
  }
  return true;
}
#endif

}  // namespace

bool FlushFiles(const std::vector<std::string>& paths) {
  if (paths.empty()) return true;
  hooks::ChangePoint();
  for (const std::string& path : paths) {
    if (hooks::Enter(TOperation::Flush)) RaiseWriteFailure(path, EIO);
  }
#ifdef __linux__
  // syncfs writes the file system's metadata as well: the new names too.
  if (SyncFileSystems(paths)) return true;
#endif
  FlushInPool(paths);
  return false;
}

namespace {

TSysStatus Done() { return TSysStatus{}; }
TSysStatus Failure(int error) { return TSysStatus{TSysStatus::TKind::Failed, SystemReason(error)}; }
TSysStatus Injected() {
  return TSysStatus{TSysStatus::TKind::Failed, std::string(testing::kInjectedReason)};
}

// Whether anything, a dangling link included, stands at the path.
bool EntryExists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// ENOENT from a rename or link may also mean that a folder of the new name
// is missing; only a missing source is "missing".
TSysStatus RenameFailure(int error, const std::string& from) {
  if (error == ENOENT && !EntryExists(from)) return TSysStatus{TSysStatus::TKind::Missing, {}};
  return Failure(error);
}

int UnlinkName(const std::string& path) {
  if (hooks::Enter(TOperation::UnlinkAfterLink)) {
    errno = EPERM;
    return -1;
  }
  return ::unlink(path.c_str());
}

// The rename of file systems without RENAME_NOREPLACE: link fails with
// EEXIST when the new name is taken, so this never replaces. When the old
// name cannot be removed afterwards, the new one is taken away again, so
// that the file does not silently stand under both names.
TSysStatus LinkThenUnlink(const std::string& from, const std::string& to) {
  if (::link(from.c_str(), to.c_str()) != 0) return RenameFailure(errno, from);
  // A kill here leaves the file under both names: a step halfway made,
  // which the next run completes.
  hooks::ChangePoint();
  if (UnlinkName(from) == 0) return Done();
  const int error = errno;
  if (UnlinkName(to) == 0) return Failure(error);
  return TSysStatus{TSysStatus::TKind::Failed,
                    SystemReason(error) + "; the file now has both names, " + from + " and " + to};
}

}  // namespace

TSysStatus RemoveFile(const std::string& path) {
  if (hooks::Enter(TOperation::Remove)) return Injected();
  hooks::ChangePoint();
  if (::unlink(path.c_str()) == 0) return Done();
  if (errno == ENOENT) return TSysStatus{TSysStatus::TKind::Missing, {}};
  return Failure(errno);
}

// A probe left by a run killed between the two halves is removed first (a
// link itself, never what it leads to).
TSysStatus ProbeNewFile(const std::string& path) {
  hooks::ChangePoint();
  const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  TFdGuard file{::open(path.c_str(), flags, 0666)};
  if (file.Fd < 0 && errno == EEXIST && ::unlink(path.c_str()) == 0)
    file.Fd = ::open(path.c_str(), flags, 0666);
  if (file.Fd < 0) {
    return errno == ENOENT ? TSysStatus{TSysStatus::TKind::Missing, {}} : Failure(errno);
  }
  hooks::ChangePoint();
  if (::unlink(path.c_str()) != 0) return Failure(errno);
  return Done();
}

TSysStatus MakeDirectory(const std::string& dir) {
  if (hooks::Enter(TOperation::MakeDirectory)) return Injected();
  hooks::ChangePoint();
  if (::mkdir(dir.c_str(), 0777) == 0) return Done();
  return Failure(errno);
}

TSysStatus RenameNoReplace(const std::string& from, const std::string& to) {
  if (hooks::Enter(TOperation::Rename)) return Injected();
  hooks::ChangePoint();
#ifdef __linux__
  int result = -1;
  if (hooks::RenameFallbackForced()) {
    errno = EINVAL;
  } else {
    result = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  }
  if (result == 0) return Done();
  // NFS, FUSE and older ZFS refuse the flag (EINVAL), old kernels lack the
  // call (ENOSYS); every other error is a real answer.
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return RenameFailure(errno, from);
#endif
  return LinkThenUnlink(from, to);
}

// The plain rename replaces in one step on every POSIX file system, NFS and
// FUSE included, so no fallback is needed here.
TSysStatus RenameReplacing(const std::string& from, const std::string& to) {
  if (hooks::Enter(TOperation::Replace)) return Injected();
  hooks::ChangePoint();
  if (::rename(from.c_str(), to.c_str()) == 0) return Done();
  return RenameFailure(errno, from);
}

namespace {

TFlushStatus FlushFailure(std::string reason) {
  return TFlushStatus{TFlushStatus::TKind::Failed, std::move(reason)};
}

// What fsync of a folder answers on a file system that has no such flush:
// EINVAL (POSIX: the descriptor "does not support synchronization") or
// ENOTSUP (some FUSE and network file systems). Such a system keeps the
// entries as durable as it can by itself, and SQLite too goes on there;
// neither answer is a sign of a failing disk. Every other error is one, and
// leaves the entries' fate open.
bool FolderFlushNotOffered(int error) { return error == EINVAL || error == ENOTSUP; }

int FsyncFolder(int fd) {
  if (hooks::FlushRefusal() == testing::TFlushRefusal::None) return ::fsync(fd);
  errno = EINVAL;
  return -1;
}

}  // namespace

// fsync of a folder's descriptor makes its entries durable: the names
// created, renamed and removed in it. A folder that cannot be opened is a
// failure too: nothing has made those names durable.
TFlushStatus SyncDirectory(const std::string& dir) {
  if (hooks::Enter(TOperation::SyncDirectory)) {
    return FlushFailure(std::string(testing::kInjectedReason));
  }
  TFdGuard handle{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (handle.Fd < 0) return FlushFailure(SystemReason(errno));
  hooks::ChangePoint();
  if (hooks::Enter(TOperation::Flush)) return FlushFailure(SystemReason(EIO));
  if (FsyncFolder(handle.Fd) == 0 || FolderFlushNotOffered(errno)) return TFlushStatus{};
  return FlushFailure(SystemReason(errno));
}

namespace {

// One entry as the listing meets it. A link to a directory is a directory
// here, as on Windows; a dangling link is neither. Only a link, or a name
// on a file system that does not give the kind with the listing, is looked
// up: every other kind comes with the name.
TDirEntryView EntryOf(int dirFd, const char* name, unsigned char type) {
  bool isDirectory = type == DT_DIR;
  bool isFile = !isDirectory;
  if (type == DT_LNK || type == DT_UNKNOWN) {
    struct stat info {};
    const bool there = ::fstatat(dirFd, name, &info, 0) == 0;
    isDirectory = there && S_ISDIR(info.st_mode);
    isFile = there && !isDirectory;
  }
  return TDirEntryView{name, isDirectory, isFile};
}

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

TSysStatus MissingOrFailed(int error) {
  if (error == ENOENT || error == ENOTDIR) return TSysStatus{TSysStatus::TKind::Missing, {}};
  return Failure(error);
}

#ifdef __linux__

// The folder of a 999-bulletin theme holds some 6,000 names, about 240 KiB
// of the kernel's entries: read in one call (and one that finds the end)
// rather than the 32 KiB at a time that readdir asks for. Kept for the run,
// and only the part the entries fill is ever touched.
constexpr std::size_t kListingBufferSize = 512 * 1024;

char* ListingBuffer() {
  static const std::unique_ptr<char[]> buffer(new char[kListingBufferSize]);
  return buffer.get();
}

// getdents64 fills the buffer with records of the kernel's layout, which
// is struct dirent64's up to the name; each record's length leads to the
// next. Fields are copied out rather than read through a cast pointer.
// Gives the error that cut the listing short, if one did.
std::optional<int> VisitEntries(int dirFd, const TDirVisitor& visit) {
  char* const buffer = ListingBuffer();
  for (;;) {
    const ssize_t got = ::getdents64(dirFd, buffer, kListingBufferSize);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return std::nullopt;
    for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
      unsigned short length = 0;
      unsigned char type = DT_UNKNOWN;
      std::memcpy(&length, buffer + at + offsetof(struct dirent64, d_reclen), sizeof length);
      std::memcpy(&type, buffer + at + offsetof(struct dirent64, d_type), sizeof type);
      const char* name = buffer + at + offsetof(struct dirent64, d_name);
      if (!IsDotOrDotDot(name)) visit(EntryOf(dirFd, name, type));
      at += length;
    }
  }
}

#else

// Closes a directory stream on every way out of a function.
struct TDirGuard {
  DIR* Stream;
  ~TDirGuard() {
    if (Stream != nullptr) ::closedir(Stream);
  }
};

std::optional<int> VisitEntries(int dirFd, const TDirVisitor& visit) {
  // The stream owns the descriptor from here; a duplicate keeps the
  // caller's guard the one that closes the original.
  const int own = ::dup(dirFd);
  if (own < 0) return errno;
  const TDirGuard stream{::fdopendir(own)};
  if (stream.Stream == nullptr) {
    const int error = errno;
    ::close(own);
    return error;
  }
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(stream.Stream);
    if (entry == nullptr) break;
    if (!IsDotOrDotDot(entry->d_name)) visit(EntryOf(dirFd, entry->d_name, entry->d_type));
  }
  if (errno != 0) return errno;
  return std::nullopt;
}

#endif

}  // namespace

TSysStatus VisitDirectory(const std::string& dir, const TDirVisitor& visit) {
  if (hooks::Enter(TOperation::ListDirectory)) return Injected();
  const TFdGuard folder{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (folder.Fd < 0) return MissingOrFailed(errno);
  if (const std::optional<int> error = VisitEntries(folder.Fd, visit)) return Failure(*error);
  return TSysStatus{};
}

std::optional<TFileIdentity> DirectoryIdentity(const std::string& dir) {
  struct stat info {};
  if (::stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
  return TFileIdentity{static_cast<std::uint64_t>(info.st_dev),
                       static_cast<std::uint64_t>(info.st_ino)};
}

bool IsRegularFileEntry(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<TFileIdentity> EntryIdentity(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return std::nullopt;
  return TFileIdentity{static_cast<std::uint64_t>(info.st_dev),
                       static_cast<std::uint64_t>(info.st_ino)};
}

// ---- Locks ----------------------------------------------------------------

namespace {

// Byte ranges of quillpost.lock, one byte each, taken as open file
// description locks: they belong to the open file, as flock's do, so they
// go with its last close and with the process, and closing another
// descriptor of the same file (a reader's, a second lock's) leaves them
// be, which the process-wide fcntl locks would not. The file is quillpost's
// own and opened for writing by every changing run, which an exclusive
// range needs. Advisory, so the note at its start is read and written
// freely.
constexpr off_t kRunByte = 0x40000000;
constexpr off_t kChangeByte = kRunByte + 1;

// NFS emulates flock with byte ranges, which refuse an exclusive lock on
// a file open for reading only (EBADF): no lock to be had there either.
bool LocksUnsupported(int error) {
  return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL ||
         error == EBADF;
}

enum class TTry { Held, Busy, Unsupported };

TTry LockRange(int fd, TLockKind kind, TLockMode mode, bool wait, const std::string& target) {
  struct flock range {};
  range.l_type = static_cast<short>(mode == TLockMode::Exclusive ? F_WRLCK : F_RDLCK);
  range.l_whence = SEEK_SET;
  range.l_start = kind == TLockKind::Run ? kRunByte : kChangeByte;
  range.l_len = 1;
  while (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &range) != 0) {
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EACCES) return TTry::Busy;
    if (LocksUnsupported(errno)) return TTry::Unsupported;
    Raise("Cannot lock " + target + ": " + SystemReason(errno));
  }
  return TTry::Held;
}

// The version before locked with flock: the run lock on the folder of
// quillpost.ini, the change lock on the ini itself. Without blocking: a
// FIFO planted as quillpost.ini must not hang the run here; reading it
// refuses it afterwards.
TTry LockLegacy(const std::string& iniPath, TLockKind kind, TLockMode mode, bool wait, int& fd) {
  // gcc's -O3 takes an assignment of "." over the folder's path for an
  // overlapping copy (-Wrestrict); the folder is chosen in one expression.
  const std::string folder = kind == TLockKind::Run ? ExtractFilePath(iniPath) : std::string();
  const std::string target = kind != TLockKind::Run ? iniPath
                             : folder.empty()       ? std::string(".")
                                                    : folder;
  TFdGuard file{::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (file.Fd < 0) RaiseOpenFailure(target, SystemReason(errno));
  const int operation = (mode == TLockMode::Exclusive ? LOCK_EX : LOCK_SH) | (wait ? 0 : LOCK_NB);
  while (::flock(file.Fd, operation) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return TTry::Busy;
    if (LocksUnsupported(errno)) return TTry::Unsupported;
    Raise("Cannot lock " + target + ": " + SystemReason(errno));
  }
  fd = file.Release();
  return TTry::Held;
}

// quillpost.lock, made when missing by a changing run, never by a reader
// (-1 when there is none). A link or anything but a regular file is
// refused: the holder writes into it. A folder that may not be written (or
// a lock file made by another user) leaves the changing run with the locks
// of the version before (-1 too): it could not write its journal there
// either, so it changes nothing, and it fails where it did before.
int OpenLockFile(const std::string& target, bool make) {
  const int flags = make ? O_RDWR | O_CREAT : O_RDONLY;
  TFdGuard file{
      ::open(target.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666)};
  if (file.Fd < 0) {
    if (!make && errno == ENOENT) return -1;
    if (make && (errno == EACCES || errno == EPERM || errno == EROFS)) return -1;
    RaiseOpenFailure(target, errno == ELOOP ? "not a regular file" : SystemReason(errno));
  }
  struct stat info {};
  if (::fstat(file.Fd, &info) != 0) RaiseOpenFailure(target, SystemReason(errno));
  if (!S_ISREG(info.st_mode)) RaiseOpenFailure(target, "not a regular file");
  return file.Release();
}

std::string ReadNote(int fd) {
  char bytes[kMaxLockNote];
  const ssize_t got = ::pread(fd, bytes, sizeof bytes, 0);
  return got > 0 ? std::string(bytes, static_cast<std::size_t>(got)) : std::string();
}

}  // namespace

TLockStatus LockFile(const std::string& iniPath, TLockKind kind, TLockMode mode, bool wait) {
  if (hooks::LocksUnsupported()) return TLockStatus{TLockStatus::TKind::Unsupported, {}, {}};
  const std::string target = ExtractFilePath(iniPath) + "quillpost.lock";
  const bool reader = kind == TLockKind::Change && mode == TLockMode::Shared;
  TFdGuard file{OpenLockFile(target, !reader)};
  if (file.Fd >= 0) {
    const TTry own = LockRange(file.Fd, kind, mode, wait, target);
    if (own == TTry::Busy) {
      return TLockStatus{
          TLockStatus::TKind::Busy, {}, kind == TLockKind::Run ? ReadNote(file.Fd) : std::string()};
    }
    if (own == TTry::Unsupported) return TLockStatus{TLockStatus::TKind::Unsupported, {}, {}};
  }
  int legacy = -1;
  const TTry old = LockLegacy(iniPath, kind, mode, wait, legacy);
  if (old == TTry::Busy) return TLockStatus{TLockStatus::TKind::Busy, {}, {}};
  if (old == TTry::Unsupported) return TLockStatus{TLockStatus::TKind::Unsupported, {}, {}};
  return TLockStatus{TLockStatus::TKind::Held, TFileLock{file.Release(), legacy}, {}};
}

void SetLockNote(TFileLock lock, std::string_view note) {
  if (lock.Handle < 0) return;
  const int fd = static_cast<int>(lock.Handle);
  note = note.substr(0, kMaxLockNote);
  if (::pwrite(fd, note.data(), note.size(), 0) != static_cast<ssize_t>(note.size())) return;
  static_cast<void>(::ftruncate(fd, static_cast<off_t>(note.size())));
}

void UnlockFile(TFileLock lock) {
  if (lock.Handle >= 0) ::close(static_cast<int>(lock.Handle));
  if (lock.Legacy >= 0) ::close(static_cast<int>(lock.Legacy));
}

// ---- Paths ----------------------------------------------------------------

namespace {

std::string CurrentDirectory() {
  std::string buffer(4096, '\0');
  if (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    Raise("Cannot determine the current directory: " + SystemReason(errno));
  }
  buffer.resize(std::strlen(buffer.c_str()));
  return buffer;
}

}  // namespace

bool SameFileName(std::string_view a, std::string_view b) { return a == b; }

std::string FullPath(const std::string& path) {
  if (!path.empty() && (path.front() == '/' || path.front() == '\\')) return ResolveFromRoot(path);
  return ResolveFromRoot(CurrentDirectory() + "/" + path);
}

std::string ResolvedPath(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return FullPath(path);
  std::string result(resolved);
  std::free(resolved);
  return result;
}

#ifdef QUILLPOST_TEST_HOOKS
void hooks::SendInterrupt() { static_cast<void>(std::raise(SIGINT)); }
#endif

}  // namespace quillpost::platform
