// SPDX-License-Identifier: MIT

// The platform layer on Windows. Sections follow the order of platform.h so
// that this file and posix.cpp read side by side.
//
// quillpost's byte strings are in the system's ANSI code page; they become
// UTF-16 for the wide API here and nowhere else. Text written to a console
// goes through the wide console API, so the console's own code page never
// matters; redirected output gets the bytes unchanged.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <map>

#include "base/error.h"
#include "platform/cp437.h"
#include "platform/hooks.h"
#include "platform/input_line.h"
#include "platform/platform.h"

namespace quillpost::platform {

using testing::TOperation;

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the wide API is UTF-16");

namespace {

// ---- Code pages -------------------------------------------------------------

int CheckedLength(std::size_t size) {
  if (size > static_cast<std::size_t>(INT_MAX)) Raise("Text too long for the system");
  return static_cast<int>(size);
}

std::wstring Widen(std::string_view text) {
  if (text.empty()) return std::wstring();
  const int length = CheckedLength(text.size());
  const int size = ::MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
  if (size <= 0) Raise("Cannot convert text to UTF-16");
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, text.data(), length, wide.data(), size);
  return wide;
}

// A character the ANSI code page lacks becomes "?", never a look-alike:
// the best-fit mapping would turn a file name the program cannot spell
// into the name of a different file. A system whose ANSI code page is
// UTF-8 accepts no flags at all, and needs none.
std::string Narrow(std::wstring_view wide) {
  if (wide.empty()) return std::string();
  const DWORD flags = ::GetACP() == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  const int length = CheckedLength(wide.size());
  const int size =
      ::WideCharToMultiByte(CP_ACP, flags, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) Raise("Cannot convert text from UTF-16");
  std::string text(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_ACP, flags, wide.data(), length, text.data(), size, nullptr, nullptr);
  return text;
}

// ---- Errors and handles ---------------------------------------------------

// Frees what the system allocated for a result on every way out.
struct TLocalGuard {
  void* Memory;
  ~TLocalGuard() {
    if (Memory != nullptr) ::LocalFree(Memory);
  }
};

// The system's text for an error, on one line and without the final full
// stop, like strerror's texts on POSIX.
std::string SystemReason(DWORD error) {
  wchar_t* buffer = nullptr;
  const DWORD length =
      ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                           FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  const TLocalGuard freed{buffer};
  std::string reason;
  if (length > 0 && buffer != nullptr) reason = Narrow(std::wstring_view(buffer, length));
  while (!reason.empty() &&
         (static_cast<unsigned char>(reason.back()) <= ' ' || reason.back() == '.')) {
    reason.pop_back();
  }
  if (reason.empty()) reason = "System error " + std::to_string(error);
  return reason;
}

// Closes a handle on every way out of a function.
struct THandleGuard {
  HANDLE Handle;
  ~THandleGuard() {
    if (Valid()) ::CloseHandle(Handle);
  }
  bool Valid() const { return Handle != INVALID_HANDLE_VALUE && Handle != nullptr; }
  HANDLE Release() {
    const HANDLE handle = Handle;
    Handle = INVALID_HANDLE_VALUE;
    return handle;
  }
};

// Closes a directory search on every way out of a function.
struct TSearchGuard {
  HANDLE Handle;
  ~TSearchGuard() {
    if (Handle != INVALID_HANDLE_VALUE) ::FindClose(Handle);
  }
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Opens a file or directory for its attributes only, through symbolic
// links, without disturbing anyone who has it open.
HANDLE OpenForAttributes(const std::wstring& path) {
  return ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

// ---- Process --------------------------------------------------------------

// The CRT's argv is already narrowed by its own rules; the wide command line
// is split the way every Windows program splits it, then converted here.
std::vector<std::string> CommandLineArguments(int, char**) {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (words == nullptr) Raise("Cannot read the command line: " + SystemReason(::GetLastError()));
  const TLocalGuard freed{words};
  for (int i = 1; i < count; ++i) arguments.push_back(Narrow(words[i]));
  return arguments;
}

std::string ExecutablePath() {
  if (auto path = hooks::ExecutablePathOverride()) return *path;
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) {
      Raise("Cannot determine the path of the executable: " + SystemReason(::GetLastError()));
    }
    if (length < buffer.size()) {
      buffer.resize(length);
      return Narrow(buffer);
    }
    buffer.resize(buffer.size() * 2);  // the path was cut off
  }
}

// ---- Console --------------------------------------------------------------

namespace {

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return ::GetConsoleMode(handle, &mode) != 0;
}

bool& ReaderGone() {
  static bool gone = false;
  return gone;
}

// A pipe whose reading end is closed answers a write with ERROR_NO_DATA
// ("The pipe is being closed"), one whose reader has ended with
// ERROR_BROKEN_PIPE; Wine gives ERROR_PIPE_NOT_CONNECTED for a POSIX pipe
// whose reader has gone (its EPIPE).
bool IsReaderGone(DWORD error) {
  return error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED;
}

void WriteBytes(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
    DWORD written = 0;
    if (!::WriteFile(handle, bytes.data(), chunk, &written, nullptr) || written == 0) {
      if (IsReaderGone(::GetLastError()) && handle == ::GetStdHandle(STD_OUTPUT_HANDLE)) {
        ReaderGone() = true;
      }
      Raise("Stream write error");
    }
    bytes.remove_prefix(written);
  }
}

void WriteConsoleText(HANDLE handle, std::wstring_view text) {
  while (!text.empty()) {
    // Older consoles refuse long writes; a few kilobytes always pass.
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 8192));
    DWORD written = 0;
    if (!::WriteConsoleW(handle, text.data(), chunk, &written, nullptr) || written == 0) {
      Raise("Stream write error");
    }
    text.remove_prefix(written);
  }
}

std::wstring SpanToUtf16(const TConsoleSpan& span) {
  if (span.Charset == TCharset::Native) return Widen(span.Text);
  const std::u16string wide = span.Charset == TCharset::Cp437Glyphs ? Cp437GlyphsToUtf16(span.Text)
                                                                    : Cp437ToUtf16(span.Text);
  return std::wstring(wide.begin(), wide.end());
}

// A console line's spans, [begin, end).
struct TSpans {
  const TConsoleSpan* Begin;
  const TConsoleSpan* End;
};

TSpans SpansOf(std::initializer_list<TConsoleSpan> spans) { return {spans.begin(), spans.end()}; }

// The bytes of a line for a file or a pipe: the text as it is.
std::string JoinLine(TSpans spans) {
  std::string line;
  for (const TConsoleSpan* span = spans.Begin; span != spans.End; ++span) {
    if (span->Charset == TCharset::Cp437Glyphs) {
      AppendCp437GlyphsAsBytes(line, span->Text);
    } else {
      line += span->Text;
    }
  }
  line += "\r\n";
  return line;
}

// How many characters of a progress line stand on the console's current
// line (ShowProgress writes to a console only).
std::size_t& ProgressShown() {
  static std::size_t shown = 0;
  return shown;
}

// Blanks over the progress line, and the cursor back at its start, so that
// the next line of either stream begins on a clean line.
void EraseProgress() {
  std::size_t& shown = ProgressShown();
  if (shown == 0) return;
  std::wstring blank = L"\r";
  blank.append(shown, L' ');
  blank += L'\r';
  shown = 0;
  WriteConsoleText(::GetStdHandle(STD_OUTPUT_HANDLE), blank);
}

// Output goes straight to the handle, unbuffered: every line is out before
// the next one is made, and before input is read.
void WriteLine(DWORD stream, TSpans spans) {
  EraseProgress();
  const HANDLE handle = ::GetStdHandle(stream);
  if (!IsConsole(handle)) return WriteBytes(handle, JoinLine(spans));
  std::wstring line;
  for (const TConsoleSpan* span = spans.Begin; span != spans.End; ++span) {
    line += SpanToUtf16(*span);
  }
  line += L"\r\n";
  WriteConsoleText(handle, line);
}

void WriteOutSpans(TSpans spans) {
  if (hooks::Enter(TOperation::ConsoleOut)) Raise("Stream write error");
  if (hooks::ConsoleCaptured()) return hooks::CaptureOut(JoinLine(spans));
  WriteLine(STD_OUTPUT_HANDLE, spans);
}

// The console mode of standard output before PrepareScreenOutput changed
// it; the console outlives the program (the command prompt goes on in it),
// so it gets its own mode back.
DWORD& SavedOutputMode() {
  static DWORD mode = 0;
  return mode;
}

void RestoreOutputMode() { ::SetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), SavedOutputMode()); }

// What standard input has delivered but no line has taken yet.
struct TInput {
  std::string Pending;
  std::size_t Pos = 0;
  TInputLineState Line;
  bool Ended = false;
};

TInput& Input() {
  static TInput input;
  return input;
}

// A console delivers UTF-16, converted here like every other text that
// enters the program; a pipe or a file delivers bytes. A console line that
// begins with Ctrl+Z is the end of the input, as for every console program.
bool RefillInput(TInput& input) {
  if (input.Ended) return false;
  const HANDLE handle = ::GetStdHandle(STD_INPUT_HANDLE);
  input.Pending.clear();
  input.Pos = 0;
  if (IsConsole(handle)) {
    wchar_t buffer[1024];
    DWORD got = 0;
    BOOL read = ::ReadConsoleW(handle, buffer, 1024, &got, nullptr);
    // Ctrl+C cuts the read short, and the console's handler thread, which
    // ends the run at its question, may come a moment later: the read is
    // made again meanwhile, so that no empty answer cancels instead.
    while (!read && ::GetLastError() == ERROR_OPERATION_ABORTED) {
      ::Sleep(10);
      read = ::ReadConsoleW(handle, buffer, 1024, &got, nullptr);
    }
    if (read && got > 0 && buffer[0] != 0x1A) {
      input.Pending = Narrow(std::wstring_view(buffer, got));
    }
  } else {
    char buffer[4096];
    DWORD got = 0;
    if (::ReadFile(handle, buffer, sizeof buffer, &got, nullptr) && got > 0) {
      input.Pending.assign(buffer, got);
    }
  }
  input.Ended = input.Pending.empty();
  return !input.Ended;
}

int NextInputByte(TInput& input) {
  if (input.Pos == input.Pending.size() && !RefillInput(input)) return -1;
  return static_cast<unsigned char>(input.Pending[input.Pos++]);
}

}  // namespace

// Windows ends no program for writing to a pipe nobody reads: the write
// fails, and WriteBytes reports it.
void PrepareConsole() {}

void WriteOutLine(std::string_view line) { WriteOutLine({TConsoleSpan{line}}); }

void WriteOutLine(std::initializer_list<TConsoleSpan> spans) { WriteOutSpans(SpansOf(spans)); }

void WriteOutLine(const std::vector<TConsoleSpan>& spans) {
  WriteOutSpans({spans.data(), spans.data() + spans.size()});
}

void WriteErrLine(std::string_view line) {
  const TConsoleSpan span{line};
  if (hooks::ConsoleCaptured()) return hooks::CaptureErr(JoinLine({&span, &span + 1}));
  WriteLine(STD_ERROR_HANDLE, {&span, &span + 1});
}

// The glyphs reach a console through the wide API, whatever its output code
// page; what the console must be told is to draw the colour sequences
// rather than show them. A console that cannot (before Windows 10) shows
// them as text, which is no reason to refuse the screen.
void PrepareScreenOutput() {
  if (hooks::ConsoleCaptured()) return;
  const HANDLE handle = ::GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (!::GetConsoleMode(handle, &mode)) return;
  if (::SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
    SavedOutputMode() = mode;
    std::atexit(RestoreOutputMode);
  }
}

// Every line is out already (WriteLine).
void FlushOut() {}

bool OutputReaderGone() { return ReaderGone(); }

namespace {

// What the handler of console events shares with the run. The handler runs
// on a thread of its own.
std::atomic<bool> gInterrupted{false};
std::atomic<bool> gAtQuestion{false};
std::string& QuestionLine() {
  static std::string line;
  return line;
}

// A run at a question has changed nothing and ends at once. Otherwise the
// run is told and stops, or finishes its change, where it may. The console's
// close ends the process once the handler returns, so the handler returns
// never: the process ends when the run does, or when the system's time for
// it is up (a change left half way is then finished by the next run, from
// its journal).
BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) {
    return FALSE;
  }
  if (gAtQuestion.load()) {
    const std::string& line = QuestionLine();
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()),
                &written, nullptr);
    ::ExitProcess(130);
  }
  gInterrupted.store(true);
  if (event == CTRL_CLOSE_EVENT) {
    for (;;) ::Sleep(INFINITE);
  }
  return TRUE;
}

}  // namespace

std::string ReadInputLine() {
  if (hooks::ConsoleCaptured()) return hooks::CaptureReadLine();
  // Standard output is unbuffered here (WriteLine): the prompt is out.
  TInput& input = Input();
  gAtQuestion.store(true);
  // An interruption that came before the question ends the run here.
  if (gInterrupted.load()) OnConsoleEvent(CTRL_C_EVENT);
  std::string line = TakeInputLine(input.Line, [&input] { return NextInputByte(input); });
  gAtQuestion.store(false);
  return line;
}

std::optional<TByteArray> ReadStandardInput(std::uint64_t maxSize) {
  std::string bytes;
  if (hooks::ConsoleCaptured()) {
    bytes = hooks::CaptureReadRest();
  } else {
    TInput& input = Input();
    for (int c = NextInputByte(input); c >= 0; c = NextInputByte(input)) {
      bytes.push_back(static_cast<char>(c));
      if (bytes.size() > maxSize) return std::nullopt;
    }
  }
  if (bytes.size() > maxSize) return std::nullopt;
  return TByteArray(bytes.begin(), bytes.end());
}

bool OutIsTerminal() {
  return !hooks::ConsoleCaptured() && IsConsole(::GetStdHandle(STD_OUTPUT_HANDLE));
}

void ShowProgress(std::string_view line) {
  if (!OutIsTerminal()) return;
  std::wstring text = L"\r";
  text += Widen(line);
  // A shorter line leaves none of the longer one's tail standing.
  std::size_t& shown = ProgressShown();
  const std::size_t size = text.size() - 1;
  if (shown > size) text.append(shown - size, L' ');
  shown = std::max(shown, size);
  WriteConsoleText(::GetStdHandle(STD_OUTPUT_HANDLE), text);
}

// ---- Interruption ---------------------------------------------------------

void WatchInterrupts(std::string_view lineAtQuestion) {
  if (hooks::ConsoleCaptured()) return;
  QuestionLine().assign(lineAtQuestion).append("\r\n");
  ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

bool InterruptRequested() { return gInterrupted.load(); }

std::string NarrowFromUtf16(const std::u16string& text) {
  return Narrow(std::wstring(text.begin(), text.end()));
}

// ---- Files ----------------------------------------------------------------

namespace {

// A board's nodes keep a display file open while they show it, and virus
// scanners open every new file for a moment. Meanwhile a rename or a delete
// of that file fails with a sharing violation, or with access denied while
// a deleted name is still held. Both clear by themselves, so those two are
// tried again with a short growing delay, about a second in all; every
// other failure is an answer at once.
constexpr DWORD kFirstRetryDelayMs = 10;
constexpr DWORD kLongestRetryDelayMs = 250;
constexpr DWORD kRetryBudgetMs = 1000;

bool HeldByAnother(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED;
}

template <typename TAttempt, typename TMayClear>
bool RetryWhileHeld(TAttempt attempt, TMayClear mayClear) {
  DWORD delay = kFirstRetryDelayMs;
  for (DWORD waited = 0;; waited += delay, delay = std::min(delay * 2, kLongestRetryDelayMs)) {
    if (attempt()) return true;
    const DWORD error = ::GetLastError();
    if (waited >= kRetryBudgetMs || !HeldByAnother(error) || !mayClear(error)) return false;
    ::Sleep(delay);
  }
}

// Deleting a read-only file or a directory stays denied however long one
// waits; only the other denials are worth a second look.
bool DeleteMayClear(DWORD error, const std::wstring& path) {
  if (error != ERROR_ACCESS_DENIED) return true;
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes == INVALID_FILE_ATTRIBUTES ||
         (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0;
}

TSysStatus Done() { return TSysStatus{}; }
TSysStatus Missing() { return TSysStatus{TSysStatus::TKind::Missing, {}}; }
TSysStatus Failure(DWORD error) {
  return TSysStatus{TSysStatus::TKind::Failed, SystemReason(error)};
}
TSysStatus Injected() {
  return TSysStatus{TSysStatus::TKind::Failed, std::string(testing::kInjectedReason)};
}
bool NotFound(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// What says that nothing stands at a name: besides the two "not found"s, a
// folder name that names no folder (ERROR_DIRECTORY) and a name no file can
// have (ERROR_INVALID_NAME, such as one with a "*" in it).
bool NothingThere(DWORD error) {
  return NotFound(error) || error == ERROR_DIRECTORY || error == ERROR_INVALID_NAME;
}

// The flush of one open handle; ERROR_SUCCESS when it was made.
DWORD FlushHandle(HANDLE handle) {
  if (hooks::Enter(TOperation::Flush)) return ERROR_WRITE_FAULT;
  return ::FlushFileBuffers(handle) ? ERROR_SUCCESS : ::GetLastError();
}

TSysStatus StatusOfAttributes(DWORD attributes) {
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ? Done() : Missing();
}

}  // namespace

bool MayWriteInFolder(const std::string&) { return true; }

TSysStatus FileStatus(const std::string& path) {
  const std::wstring wide = Widen(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    return NothingThere(error) ? Missing() : Failure(error);
  }
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return StatusOfAttributes(attributes);
  // The attributes above are the link's own; a link counts as what it
  // points to, and a dangling one as nothing.
  THandleGuard target{OpenForAttributes(wide)};
  if (!target.Valid()) {
    const DWORD error = ::GetLastError();
    return NothingThere(error) ? Missing() : Failure(error);
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(target.Handle, &info)) return Failure(::GetLastError());
  return StatusOfAttributes(info.dwFileAttributes);
}

namespace {

// Opens a file to be read through, shared with every other opener, and
// refuses at once what is no file on a disk: a pipe or a device (CON, COM1)
// could keep a read waiting for ever.
HANDLE OpenForReading(const std::string& path) {
  const std::wstring wide = Widen(path);
  THandleGuard file{::CreateFileW(wide.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr)};
  if (!file.Valid()) RaiseOpenFailure(path, SystemReason(::GetLastError()));
  if (::GetFileType(file.Handle) != FILE_TYPE_DISK) RaiseOpenFailure(path, "not a regular file");
  return file.Release();
}

}  // namespace

std::optional<TByteArray> ReadWholeFile(const std::string& path, std::uint64_t maxSize) {
  if (hooks::Enter(TOperation::ReadFile)) RaiseOpenFailure(path, SystemReason(ERROR_READ_FAULT));
  const THandleGuard file{OpenForReading(path)};
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.Handle, &size)) Raise("Stream read error");
  if (static_cast<std::uint64_t>(size.QuadPart) > maxSize) return std::nullopt;
  TByteArray bytes(static_cast<std::size_t>(size.QuadPart));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD got = 0;
    if (!::ReadFile(file.Handle, bytes.data() + done, chunk, &got, nullptr) || got == 0) {
      Raise("Stream read error");
    }
    done += got;
  }
  return bytes;
}

namespace {

[[noreturn]] void RaiseWriteFailure(const std::string& path, DWORD error) {
  Raise("Cannot write " + path + ": " + SystemReason(error) + ".");
}

}  // namespace

// The listing's attributes have said that this is a file and no reparse
// point, so its size is not asked for: the reads end where one comes back
// short. The handle's kind is still checked, which asks nothing of the
// disk: a link to a pipe put in the file's place after the listing would
// keep a read waiting.
bool ReadListedFile(const std::string& path, std::uint64_t maxSize, TFileBuffer& buffer) {
  if (hooks::Enter(TOperation::ReadFile)) RaiseOpenFailure(path, SystemReason(ERROR_READ_FAULT));
  hooks::ListedReadOpening(path);
  const THandleGuard file{OpenForReading(path)};
  const std::size_t limit = ListedReadLimit(maxSize);
  buffer.Size = 0;
  for (;;) {
    const std::size_t end = NextReadEnd(buffer, limit);
    if (buffer.Size == end) break;
    const auto room = static_cast<DWORD>(std::min<std::size_t>(end - buffer.Size, 1u << 30));
    DWORD got = 0;
    if (!::ReadFile(file.Handle, buffer.Storage.get() + buffer.Size, room, &got, nullptr)) {
      Raise("Stream read error");
    }
    buffer.Size += got;
    if (got < room) break;
  }
  return buffer.Size < limit;
}

void WriteNewFileInParts(const std::string& path, const TNextPart& nextPart, TDataFlush flush) {
  if (hooks::Enter(TOperation::WriteFile)) RaiseOpenFailure(path, SystemReason(ERROR_DISK_FULL));
  const std::wstring wide = Widen(path);
  // CREATE_NEW fails on anything that stands at the name, a symbolic link
  // included, dangling or not; it never opens or follows it.
  hooks::ChangePoint();
  THandleGuard file{::CreateFileW(wide.c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr)};
  if (!file.Valid()) RaiseOpenFailure(path, SystemReason(::GetLastError()));
  std::string_view part = nextPart();
  if (!part.empty()) hooks::ChangePoint();
  for (; !part.empty(); part = nextPart()) {
    std::size_t done = 0;
    while (done < part.size()) {
      const auto chunk = static_cast<DWORD>(std::min<std::size_t>(part.size() - done, 1u << 30));
      DWORD put = 0;
      if (!::WriteFile(file.Handle, part.data() + done, chunk, &put, nullptr)) {
        RaiseWriteFailure(path, ::GetLastError());
      }
      if (put == 0) RaiseWriteFailure(path, ERROR_DISK_FULL);
      done += put;
    }
  }
  // The rename that follows must never expose a name whose data is not yet
  // on disk; a crash after it would otherwise leave an empty bulletin. A
  // file of a set waits for the set's FlushFiles instead.
  if (flush == TDataFlush::Now) {
    hooks::ChangePoint();
    if (const DWORD error = FlushHandle(file.Handle); error != ERROR_SUCCESS) {
      RaiseWriteFailure(path, error);
    }
  }
  if (!::CloseHandle(file.Release())) RaiseWriteFailure(path, ::GetLastError());
}

void WriteNewFile(const std::string& path, const TByteArray& bytes) {
  WriteNewFileInParts(path, OnePart(bytes));
}

namespace {

// What the threads of one FlushFiles share: each takes the next file still
// to flush and keeps its answer.
struct TFlushWork {
  const std::vector<std::string>* Paths;
  std::vector<DWORD>* Errors;
  std::atomic<std::size_t> Next{0};
};

// FlushFileBuffers needs a handle open for writing; opening one asks
// nothing of what others hold open.
DWORD FlushOneFile(const std::string& path) {
  const THandleGuard file{::CreateFileW(Widen(path).c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
  if (!file.Valid()) return ::GetLastError();
  hooks::RecordFileFlush(path, ::GetCurrentThreadId());
  return ::FlushFileBuffers(file.Handle) ? ERROR_SUCCESS : ::GetLastError();
}

DWORD WINAPI FlushWorker(LPVOID parameter) {
  auto& work = *static_cast<TFlushWork*>(parameter);
  const std::vector<std::string>& paths = *work.Paths;
  for (std::size_t i = work.Next++; i < paths.size(); i = work.Next++)
    (*work.Errors)[i] = FlushOneFile(paths[i]);
  return 0;
}

std::size_t CoreCount() {
  SYSTEM_INFO info{};
  ::GetSystemInfo(&info);
  return std::max<std::size_t>(1, info.dwNumberOfProcessors);
}

}  // namespace

// Windows has no flush of a whole volume that a program without the
// administrator's rights may ask for, so the files are flushed one by one
// from a few threads, the waits for the disk overlapping.
bool FlushFiles(const std::vector<std::string>& paths) {
  if (paths.empty()) return true;
  hooks::ChangePoint();
  for (const std::string& path : paths) {
    if (hooks::Enter(TOperation::Flush)) RaiseWriteFailure(path, ERROR_WRITE_FAULT);
  }
  std::vector<DWORD> errors(paths.size(), ERROR_SUCCESS);
  TFlushWork work{&paths, &errors};
  const std::size_t threads = std::min({std::size_t{8}, CoreCount(), paths.size()});
  std::vector<HANDLE> pool;
  for (std::size_t t = 1; t < threads; ++t) {
    // A thread that cannot be started leaves its share to the others.
    if (HANDLE thread = ::CreateThread(nullptr, 0, FlushWorker, &work, 0, nullptr)) {
      pool.push_back(thread);
    }
  }
  FlushWorker(&work);
  for (HANDLE thread : pool) {
    ::WaitForSingleObject(thread, INFINITE);
    ::CloseHandle(thread);
  }
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (errors[i] != ERROR_SUCCESS) RaiseWriteFailure(paths[i], errors[i]);
  }
  return false;  // the folders' entries are the folders' own flush
}

namespace {

// Deletes the file, waiting a while for another program to let go of it.
TSysStatus DeleteNamedFile(const std::string& path) {
  const std::wstring wide = Widen(path);
  if (RetryWhileHeld([&] { return ::DeleteFileW(wide.c_str()) != 0; },
                     [&](DWORD error) { return DeleteMayClear(error, wide); })) {
    return Done();
  }
  const DWORD error = ::GetLastError();
  if (NotFound(error)) return TSysStatus{TSysStatus::TKind::Missing, {}};
  return Failure(error);
}

}  // namespace

TSysStatus RemoveFile(const std::string& path) {
  if (hooks::Enter(TOperation::Remove)) return Injected();
  hooks::ChangePoint();
  return DeleteNamedFile(path);
}

// FILE_FLAG_DELETE_ON_CLOSE asks for delete access with the creation, so a
// folder that refuses either refuses the probe; closing the handle removes
// the file. A probe left by a run killed in between is removed first.
TSysStatus ProbeNewFile(const std::string& path) {
  hooks::ChangePoint();
  const std::wstring wide = Widen(path);
  const auto create = [&wide] {
    return ::CreateFileW(wide.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                         FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  };
  HANDLE file = create();
  if (file == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_FILE_EXISTS &&
      ::DeleteFileW(wide.c_str()))
    file = create();
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_PATH_NOT_FOUND) return TSysStatus{TSysStatus::TKind::Missing, {}};
    return Failure(error);
  }
  hooks::ChangePoint();
  ::CloseHandle(file);
  return Done();
}

TSysStatus MakeDirectory(const std::string& dir) {
  if (hooks::Enter(TOperation::MakeDirectory)) return Injected();
  hooks::ChangePoint();
  if (::CreateDirectoryW(Widen(dir).c_str(), nullptr) != 0) return Done();
  return Failure(::GetLastError());
}

namespace {

// The folder's key for the last file renamed into it: its path in one
// spelling of the delimiter and of ASCII letter case, as Windows compares
// names, with the delimiter at its end.
std::string FolderKey(std::string_view dir) {
  std::string key(dir);
  for (char& c : key) {
    if (c == '/') c = '\\';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (!key.empty() && key.back() != '\\' && key.back() != ':') key.push_back('\\');
  return key;
}

// The last file renamed into each folder in this run: what a folder that
// cannot be flushed itself is flushed through (SyncDirectory).
std::map<std::string, std::wstring>& LastRenamedInto() {
  static std::map<std::string, std::wstring> files;
  return files;
}

// MoveFileExW with the retries of a file another program holds. No
// MOVEFILE_WRITE_THROUGH: Microsoft documents it for a move done as a copy
// and a delete (across volumes), flushed at the end of the copy; for a
// rename within a folder it promises nothing. The folder's flush after its
// renames is what makes them durable (SyncDirectory).
TSysStatus MoveNamed(const std::string& from, const std::string& to, DWORD flags) {
  const std::wstring source = Widen(from);
  const std::wstring target = Widen(to);
  hooks::RecordMoveFlags(flags);
  if (RetryWhileHeld([&] { return ::MoveFileExW(source.c_str(), target.c_str(), flags) != 0; },
                     [](DWORD) { return true; })) {
    LastRenamedInto()[FolderKey(FileDirOf(to))] = target;
    return Done();
  }
  const DWORD error = ::GetLastError();
  // A missing folder of the new name gives the same code; only a missing
  // source is "missing".
  if (NotFound(error) && ::GetFileAttributesW(source.c_str()) == INVALID_FILE_ATTRIBUTES) {
    return Missing();
  }
  return Failure(error);
}

}  // namespace

// Without MOVEFILE_REPLACE_EXISTING an existing target is an error, and
// without MOVEFILE_COPY_ALLOWED nothing is ever copied and deleted.
TSysStatus RenameNoReplace(const std::string& from, const std::string& to) {
  if (hooks::Enter(TOperation::Rename)) return Injected();
  hooks::ChangePoint();
  return MoveNamed(from, to, 0);
}

TSysStatus RenameReplacing(const std::string& from, const std::string& to) {
  if (hooks::Enter(TOperation::Replace)) return Injected();
  hooks::ChangePoint();
  return MoveNamed(from, to, MOVEFILE_REPLACE_EXISTING);
}

namespace {

TFlushStatus Flushed() { return TFlushStatus{}; }
TFlushStatus FlushFailure(std::string reason) {
  return TFlushStatus{TFlushStatus::TKind::Failed, std::move(reason)};
}
TFlushStatus FlushInjected() { return FlushFailure(std::string(testing::kInjectedReason)); }

// What a file system or a share answers when it will not open a folder for
// writing or flush it: a refusal of the means, not a failing disk.
bool FlushRefused(DWORD error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_INVALID_FUNCTION ||
         error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_PARAMETER;
}

bool Refused(testing::TFlushRefusal at) {
  const testing::TFlushRefusal refusal = hooks::FlushRefusal();
  return refusal == testing::TFlushRefusal::FolderAndFile || refusal == at;
}

// Opens a folder (FILE_FLAG_BACKUP_SEMANTICS) or a file for writing, which
// FlushFileBuffers needs, without keeping anyone else from it.
HANDLE OpenForFlush(const std::wstring& path, bool refused) {
  if (refused) {
    ::SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  return ::CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

// What Microsoft documents, and this relies on: FlushFileBuffers "writes
// all the buffered information for a specified file to the device" and
// needs a handle with GENERIC_WRITE access. The native flush behind it,
// NtFlushBuffersFileEx, names flags that are "not valid with volume or
// directory handles", so a folder opened with FILE_FLAG_BACKUP_SEMANTICS is
// flushed as well; without flags "file data and metadata in the file cache
// will be written, and the underlying storage is synchronized to flush its
// cache" (NTFS, ReFS, FAT, exFAT). A folder's metadata is its entries, so
// this is what fsync of a folder is on POSIX. Where a file system or a
// share will not open a folder for writing or flush it (some FAT drivers,
// network shares), the flush of the last file renamed into the folder in
// this run stands in: it writes that file's metadata, its new name among
// it, and NTFS writes its log in order, so the earlier changes of the
// folder reach the disk with it. Where that is refused too, or nothing was
// renamed into the folder, there is no flush to be had: Unsupported.
TFlushStatus SyncDirectory(const std::string& dir) {
  if (hooks::Enter(TOperation::SyncDirectory)) return FlushInjected();
  hooks::ChangePoint();
  const std::wstring folder = Widen(dir.empty() ? std::string(".\\") : dir);
  THandleGuard handle{OpenForFlush(folder, Refused(testing::TFlushRefusal::Folder))};
  DWORD error = handle.Valid() ? FlushHandle(handle.Handle) : ::GetLastError();
  if (error == ERROR_SUCCESS) return Flushed();
  if (!FlushRefused(error)) return FlushFailure(SystemReason(error));
  const auto last = LastRenamedInto().find(FolderKey(dir));
  if (last == LastRenamedInto().end()) {
    return TFlushStatus{TFlushStatus::TKind::Unsupported, SystemReason(error)};
  }
  THandleGuard file{OpenForFlush(last->second, Refused(testing::TFlushRefusal::FolderAndFile))};
  error = file.Valid() ? FlushHandle(file.Handle) : ::GetLastError();
  if (error == ERROR_SUCCESS) return Flushed();
  return TFlushStatus{TFlushStatus::TKind::Unsupported, SystemReason(error)};
}

TSysStatus VisitDirectory(const std::string& dir, const TDirVisitor& visit) {
  if (hooks::Enter(TOperation::ListDirectory)) return Injected();
  // "*" matches every name; FindExInfoBasic leaves out the 8.3 short names,
  // which the callers never want to see matched.
  const std::string folder = dir.empty() ? std::string(".\\") : IncludeTrailingDelimiter(dir);
  const std::wstring pattern = Widen(folder + "*");
  WIN32_FIND_DATAW data{};
  const TSearchGuard search{::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data,
                                               FindExSearchNameMatch, nullptr,
                                               FIND_FIRST_EX_LARGE_FETCH)};
  if (search.Handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    // An empty root folder has no entries at all, not even "."; a file of
    // the name, or nothing, is a missing folder; anything else is a failure.
    const DWORD attributes = ::GetFileAttributesW(Widen(folder).c_str());
    const DWORD attributesError = ::GetLastError();
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return error == ERROR_FILE_NOT_FOUND ? TSysStatus{} : Failure(error);
    }
    if (attributes != INVALID_FILE_ATTRIBUTES || NothingThere(attributesError)) return Missing();
    return Failure(error);
  }
  do {
    const std::wstring_view name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    const bool isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // A reparse point's attributes are its own: what it leads to is not
    // known without a look.
    const bool isLink = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    const std::string narrow = Narrow(name);
    visit(TDirEntryView{narrow, isDirectory, !isDirectory && !isLink});
  } while (::FindNextFileW(search.Handle, &data));
  // A listing cut short is no listing: the names it lacks may be bulletins.
  if (const DWORD error = ::GetLastError(); error != ERROR_NO_MORE_FILES) return Failure(error);
  return TSysStatus{};
}

std::optional<TFileIdentity> DirectoryIdentity(const std::string& dir) {
  THandleGuard handle{OpenForAttributes(Widen(dir))};
  BY_HANDLE_FILE_INFORMATION info{};
  if (!handle.Valid() || !::GetFileInformationByHandle(handle.Handle, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return std::nullopt;
  }
  return TFileIdentity{
      info.dwVolumeSerialNumber,
      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

// Renames on Windows never leave a file under two names; hard links made
// by others are found all the same.
// A reparse point is a symbolic link or a junction, whatever it leads to.
bool IsRegularFileEntry(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(Widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes &
          (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) == 0;
}

std::optional<TFileIdentity> EntryIdentity(const std::string& path) {
  THandleGuard handle{OpenForAttributes(Widen(path))};
  BY_HANDLE_FILE_INFORMATION info{};
  if (!handle.Valid() || !::GetFileInformationByHandle(handle.Handle, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return std::nullopt;
  }
  return TFileIdentity{
      info.dwVolumeSerialNumber,
      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

// ---- Locks ----------------------------------------------------------------

namespace {

// The two locks are byte ranges far beyond the end of any real file, so
// they never keep anyone from reading or writing the file they are on (a
// lock of LockFileEx keeps everyone else from its bytes).
constexpr DWORD kLockOffsetHigh = 0x7FFFFFF0;

DWORD LockOffsetLow(TLockKind kind) { return kind == TLockKind::Run ? 0 : 1; }

// Both locks are on quillpost.lock beside the ini, a file of quillpost's
// own that no editor replaces: the run lock is held through a run's
// questions, and an editor that saves the ini as a new file renamed over
// the old one would leave a lock on the old file, which a second run never
// opens. Not on the ini's folder: LockFileEx locks a range of a file's
// data, which a folder lacks.
//
// The lock file is made when missing by a changing run, never by a reader,
// and never removed (a removal could race with a second run opening it).
// It is opened without FILE_SHARE_DELETE: while a run has it open, no other
// program can open it for delete access, so it can be neither deleted nor
// renamed away and replaced by a fresh file that a second run would lock.
// Making it is no change of the board, so it is no change point: a run
// killed there leaves an empty file that the next run uses. A reparse point
// or a folder of that name is refused: the holder writes into the file.
// INVALID_HANDLE_VALUE with no error for a reader that finds none.
HANDLE OpenLockFile(const std::string& target, bool make) {
  const DWORD access = make ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
  THandleGuard file{::CreateFileW(Widen(target).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, make ? OPEN_ALWAYS : OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr)};
  if (!file.Valid()) {
    const DWORD error = ::GetLastError();
    if (!make && (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND))
      return INVALID_HANDLE_VALUE;
    RaiseOpenFailure(target, SystemReason(error));
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(file.Handle, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0 ||
      ::GetFileType(file.Handle) != FILE_TYPE_DISK)
    RaiseOpenFailure(target, "not a regular file");
  return file.Release();
}

enum class TTry { Held, Busy, Unsupported };

// LockFileEx, as documented: locking a range beyond the end of the file is
// no error; a lock taken through one handle keeps out every other handle,
// of this process too; and the system gives the locks back when the handle
// is closed or the process ends.
TTry LockRange(HANDLE file, TLockKind kind, TLockMode mode, bool wait, const std::string& target) {
  DWORD flags = mode == TLockMode::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0;
  if (!wait) flags |= LOCKFILE_FAIL_IMMEDIATELY;
  OVERLAPPED where{};
  where.Offset = LockOffsetLow(kind);
  where.OffsetHigh = kLockOffsetHigh;
  if (::LockFileEx(file, flags, 0, 1, 0, &where)) return TTry::Held;
  const DWORD error = ::GetLastError();
  if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) return TTry::Busy;
  if (error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION) return TTry::Unsupported;
  Raise("Cannot lock " + target + ": " + SystemReason(error));
}

std::string ReadNote(HANDLE file) {
  char bytes[kMaxLockNote];
  DWORD got = 0;
  OVERLAPPED from{};
  if (!::ReadFile(file, bytes, sizeof bytes, &got, &from)) return {};
  return std::string(bytes, got);
}

}  // namespace

// The run lock has always been on quillpost.lock; the change lock of the
// version before is the same range of quillpost.ini, opened as it is now,
// and is taken after the lock file's.
TLockStatus LockFile(const std::string& iniPath, TLockKind kind, TLockMode mode, bool wait) {
  if (hooks::LocksUnsupported()) return TLockStatus{TLockStatus::TKind::Unsupported, {}, {}};
  const std::string target = ExtractFilePath(iniPath) + "quillpost.lock";
  const bool reader = kind == TLockKind::Change && mode == TLockMode::Shared;
  THandleGuard file{OpenLockFile(target, !reader)};
  if (file.Valid()) {
    const TTry own = LockRange(file.Handle, kind, mode, wait, target);
    if (own == TTry::Busy) {
      return TLockStatus{TLockStatus::TKind::Busy,
                         {},
                         kind == TLockKind::Run ? ReadNote(file.Handle) : std::string()};
    }
    if (own == TTry::Unsupported) return TLockStatus{TLockStatus::TKind::Unsupported, {}, {}};
  }
  THandleGuard legacy{INVALID_HANDLE_VALUE};
  if (kind == TLockKind::Change) {
    legacy.Handle = ::CreateFileW(Widen(iniPath).c_str(), GENERIC_READ, kShareAll, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (!legacy.Valid()) RaiseOpenFailure(iniPath, SystemReason(::GetLastError()));
    const TTry old = LockRange(legacy.Handle, kind, mode, wait, iniPath);
    if (old == TTry::Busy) return TLockStatus{TLockStatus::TKind::Busy, {}, {}};
    if (old == TTry::Unsupported) return TLockStatus{TLockStatus::TKind::Unsupported, {}, {}};
  }
  // Closing the handles gives the locks back, as does the end of the process.
  return TLockStatus{TLockStatus::TKind::Held,
                     TFileLock{reinterpret_cast<std::intptr_t>(file.Release()),
                               reinterpret_cast<std::intptr_t>(legacy.Release())},
                     {}};
}

void SetLockNote(TFileLock lock, std::string_view note) {
  if (lock.Handle == -1) return;
  const HANDLE file = reinterpret_cast<HANDLE>(lock.Handle);
  note = note.substr(0, kMaxLockNote);
  DWORD written = 0;
  OVERLAPPED at{};
  if (!::WriteFile(file, note.data(), static_cast<DWORD>(note.size()), &written, &at) ||
      written != note.size())
    return;
  LARGE_INTEGER end{};
  end.QuadPart = static_cast<LONGLONG>(note.size());
  if (::SetFilePointerEx(file, end, nullptr, FILE_BEGIN)) static_cast<void>(::SetEndOfFile(file));
}

void UnlockFile(TFileLock lock) {
  if (lock.Handle != -1) ::CloseHandle(reinterpret_cast<HANDLE>(lock.Handle));
  if (lock.Legacy != -1) ::CloseHandle(reinterpret_cast<HANDLE>(lock.Legacy));
}

// ---- Paths ----------------------------------------------------------------

// The comparison Windows makes between file names: ordinal, without regard
// to letter case in its own upper-casing table (not only A to Z).
bool SameFileName(std::string_view a, std::string_view b) {
  if (a == b) return true;
  const std::wstring wideA = Widen(a);
  const std::wstring wideB = Widen(b);
  return ::CompareStringOrdinal(wideA.data(), CheckedLength(wideA.size()), wideB.data(),
                                CheckedLength(wideB.size()), TRUE) == CSTR_EQUAL;
}

std::string FullPath(const std::string& path) {
  // An empty path is the current directory, as on POSIX.
  const std::wstring wide = Widen(path.empty() ? std::string(".\\") : path);
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) {
      Raise("Cannot expand the path \"" + path + "\": " + SystemReason(::GetLastError()));
    }
    if (length < full.size()) {
      full.resize(length);
      return Narrow(full);
    }
    full.resize(length);  // the size needed, terminator included
  }
}

// The final path of the open file, without the "\\?\" that Windows puts
// before it ("\\?\UNC\server" is "\\server").
std::string ResolvedPath(const std::string& path) {
  THandleGuard handle{OpenForAttributes(Widen(path))};
  if (!handle.Valid()) return FullPath(path);
  std::wstring resolved(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetFinalPathNameByHandleW(
        handle.Handle, resolved.data(), static_cast<DWORD>(resolved.size()), FILE_NAME_NORMALIZED);
    if (length == 0) return FullPath(path);
    if (length < resolved.size()) {
      resolved.resize(length);
      break;
    }
    resolved.resize(length);
  }
  if (resolved.rfind(L"\\\\?\\UNC\\", 0) == 0) return Narrow(L"\\\\" + resolved.substr(8));
  if (resolved.rfind(L"\\\\?\\", 0) == 0) return Narrow(resolved.substr(4));
  return Narrow(resolved);
}

#ifdef QUILLPOST_TEST_HOOKS
// As the system's thread would call it; GenerateConsoleCtrlEvent reaches
// only a process that shares a console, which a test's pipes give none.
void hooks::SendInterrupt() { static_cast<void>(OnConsoleEvent(CTRL_C_EVENT)); }
#endif

}  // namespace quillpost::platform
