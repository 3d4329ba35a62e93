// The platform layer on POSIX systems (Linux first). Sections follow the
// order of platform.h so that this file and win32.cpp read side by side.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE  // renameat2
#endif

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/error.h"
#include "platform/charset.h"
#include "platform/cp437.h"
#include "platform/hooks.h"
#include "platform/platform.h"
#include "platform/utf8.h"

namespace quillpost::platform {

using testing::TOperation;

namespace {

std::string SystemReason(int error) { return std::strerror(error); }

[[noreturn]] void RaiseOpenFailure(const std::string& path, int error) {
  Raise("Unable to open file \"" + path + "\": " + SystemReason(error));
}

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

std::string ExecutablePath() {
  if (auto path = hooks::ExecutablePathOverride()) return *path;
  std::string buffer(4096, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) {
    Raise("Cannot determine the path of the executable: " + SystemReason(errno));
  }
  buffer.resize(static_cast<std::size_t>(length));
  return buffer;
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

void WriteBytes(std::FILE* stream, std::string_view text) {
  if (text.empty()) return;
  if (std::fwrite(text.data(), 1, text.size(), stream) != text.size()) {
    Raise("Stream write error");
  }
}

}  // namespace

void WriteOutLine(std::string_view line) { WriteOutLine({TConsoleSpan{line}}); }

void WriteOutLine(std::initializer_list<TConsoleSpan> spans) {
  std::string line;
  for (const TConsoleSpan& span : spans) {
    if (span.Charset == TCharset::Cp437 && !hooks::ConsoleCaptured() && ConsoleIsUtf8()) {
      line += Cp437ToUtf8(span.Text);
    } else {
      line += span.Text;
    }
  }
  line += "\r\n";
  if (hooks::ConsoleCaptured()) return hooks::CaptureOut(line);
  WriteBytes(stdout, line);
}

void WriteErrLine(std::string_view line) {
  std::string text(line);
  text += "\r\n";
  if (hooks::ConsoleCaptured()) return hooks::CaptureErr(text);
  std::fflush(stdout);  // keep the order of the two streams on one terminal
  WriteBytes(stderr, text);
  std::fflush(stderr);
}

std::string ReadInputLine() {
  if (hooks::ConsoleCaptured()) return hooks::CaptureReadLine();
  std::fflush(stdout);
  std::string line;
  for (int c = std::getchar(); c != EOF; c = std::getchar()) {
    if (c == '\n') break;
    if (c == '\r') {
      const int next = std::getchar();
      if (next != '\n' && next != EOF) std::ungetc(next, stdin);
      break;
    }
    line.push_back(static_cast<char>(c));
  }
  return line;
}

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

bool FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::optional<TByteArray> ReadWholeFile(const std::string& path, std::uint64_t maxSize) {
  if (hooks::Enter(TOperation::ReadFile)) RaiseOpenFailure(path, EIO);
  TFdGuard file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.Fd < 0) RaiseOpenFailure(path, errno);
  struct stat info {};
  if (::fstat(file.Fd, &info) != 0) Raise("Stream read error");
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

void WriteNewFile(const std::string& path, const TByteArray& bytes) {
  if (hooks::Enter(TOperation::WriteFile)) RaiseOpenFailure(path, ENOSPC);
  // O_EXCL with O_NOFOLLOW: whatever appeared at the name since the caller
  // cleared it, a planted symbolic link above all, is refused, not opened.
  TFdGuard file{::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666)};
  if (file.Fd < 0) RaiseOpenFailure(path, errno);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(file.Fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) Raise("Stream write error");
    done += static_cast<std::size_t>(put);
  }
  // The rename that follows must never expose a name whose data is not yet
  // on disk; a crash after it would otherwise leave an empty bulletin.
  if (::fsync(file.Fd) != 0) Raise("Stream write error");
  // Some file systems (NFS) report a failed write only when closing.
  if (::close(file.Release()) != 0) Raise("Stream write error");
}

bool RemoveFile(const std::string& path) {
  if (hooks::Enter(TOperation::Remove)) return false;
  return ::unlink(path.c_str()) == 0;
}

bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (hooks::Enter(TOperation::Rename)) return false;
#ifdef __linux__
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  // NFS, FUSE and older ZFS refuse the flag (EINVAL), old kernels lack the
  // call (ENOSYS); every other error is a real answer.
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
#endif
  // link fails with EEXIST when the name is taken, so this never replaces.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

void SyncDirectory(const std::string& dir) {
  if (hooks::Enter(TOperation::SyncDirectory)) return;
  TFdGuard handle{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  // Some file systems refuse to sync a directory; the files themselves are
  // already on disk, so that is not worth failing a command for.
  if (handle.Fd >= 0) ::fsync(handle.Fd);
}

std::vector<TDirEntry> ListDirectory(const std::string& dir) {
  std::vector<TDirEntry> entries;
  if (hooks::Enter(TOperation::ListDirectory)) return entries;
  DIR* stream = ::opendir(dir.c_str());
  if (stream == nullptr) return entries;
  const int dirFd = ::dirfd(stream);
  while (const dirent* entry = ::readdir(stream)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    bool isDirectory = entry->d_type == DT_DIR;
    // A link to a directory is a directory here, as on Windows; a dangling
    // link is a file. File systems without d_type need the stat as well.
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat info {};
      isDirectory = ::fstatat(dirFd, entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
    }
    entries.push_back(TDirEntry{std::string(name), isDirectory});
  }
  ::closedir(stream);
  return entries;
}

std::optional<TFileIdentity> DirectoryIdentity(const std::string& dir) {
  struct stat info {};
  if (::stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
  return TFileIdentity{static_cast<std::uint64_t>(info.st_dev),
                       static_cast<std::uint64_t>(info.st_ino)};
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
  std::string slashed = path;
  for (char& c : slashed) {
    if (c == '\\') c = '/';
  }
  if (slashed.empty() || slashed.front() != '/') slashed = CurrentDirectory() + "/" + slashed;
  std::vector<std::string_view> segments;
  std::string_view rest = slashed;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view segment = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
      continue;
    }
    segments.push_back(segment);
  }
  std::string full;
  for (std::string_view segment : segments) {
    full += '/';
    full += segment;
  }
  if (full.empty()) return "/";
  if (slashed.back() == '/') full += '/';
  return full;
}

}  // namespace quillpost::platform
