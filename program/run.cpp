// SPDX-License-Identifier: MIT

#include "program/run.h"

#include <exception>
#include <new>

#include "base/error.h"
#include "platform/platform.h"

namespace quillpost {

namespace {

bool& QuietWhenReaderGoes() {
  static bool quiet = false;
  return quiet;
}

// The error line stays one line; the hints that lead to its fix follow it,
// two at most, so that the error is never lost among them.
constexpr std::size_t kMostHints = 2;

int ReportError(std::string_view programName, std::string_view message,
                const std::vector<std::string>& hints = {}, int exitCode = 1) {
  try {
    std::string line(programName);
    line.append(": ERROR: ").append(message);
    platform::WriteErrLine(line);
    for (std::size_t k = 0; k < hints.size() && k < kMostHints; ++k) {
      platform::WriteErrLine(std::string(programName) + ": hint: " + hints[k]);
    }
  } catch (...) {
    // Standard error itself is gone; the exit code still tells.
  }
  return exitCode;
}

// Said as a cancelled run says its end, on standard output: nothing failed.
int ReportInterrupted(std::string_view programName, std::string_view message) {
  try {
    std::string line(programName);
    line.append(": ").append(message);
    platform::WriteOutLine(line);
    platform::FlushOut();
  } catch (...) {
    // The exit code still tells.
  }
  return kInterruptedExitCode;
}

template <typename TWork>
int Guarded(std::string_view programName, const TWork& work) {
  try {
    const int code = work();
    platform::FlushOut();
    return code;
  } catch (const Error& error) {
    // The reader of a pipe took what it wanted (head, a pager quit early).
    if (QuietWhenReaderGoes() && platform::OutputReaderGone()) return 0;
    if (error.Kind == TErrorKind::Interrupted) return ReportInterrupted(programName, error.Message);
    return ReportError(programName, error.Message, error.Hints,
                       error.Kind == TErrorKind::Busy ? kExitBusy : 1);
  } catch (const std::bad_alloc&) {
    return ReportError(programName, "Out of memory");
  } catch (const std::exception& error) {
    return ReportError(programName, error.what());
  }
}

}  // namespace

void EndQuietlyWhenReaderGoes() { QuietWhenReaderGoes() = true; }

int RunGuarded(std::string_view programName, const std::vector<std::string>& arguments,
               TProgramBody body) {
  return Guarded(programName, [&] { return body(arguments); });
}

// The arguments are taken inside the guard: on Windows they are converted
// from the system's UTF-16, which may fail like anything else.
int RunMain(std::string_view programName, int argc, char** argv, TProgramBody body) {
  platform::PrepareConsole();
  return Guarded(programName, [&] { return body(platform::CommandLineArguments(argc, argv)); });
}

}  // namespace quillpost
