// SPDX-License-Identifier: MIT

// The one error type of quillpost. Every failure anywhere is raised as an
// Error carrying its message; only the entry of both programs
// (program/run.cpp) catches it and turns it into the line "quillpost: ERROR:
// <message>", or "quillpost-template: ERROR: <message>".
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace quillpost {

// Interrupted: the operator stopped the run (Ctrl-C, a signal to end)
// before it changed anything; the entry says so in the message's own line,
// not as an error, and ends with the exit code of a program stopped so.
// Busy: another run holds the board; the error line as for a failure, and
// the exit code a script takes for "try again later".
enum class TErrorKind { Failure, Interrupted, Busy };

// The exit code of a run that another run keeps off the board (sysexits'
// EX_TEMPFAIL), told apart from a failure.
inline constexpr int kExitBusy = 75;

struct Error : std::runtime_error {
  explicit Error(const std::string& message, TErrorKind kind = TErrorKind::Failure)
      : std::runtime_error(message), Message(message), Kind(kind) {}
  Error(const std::string& message, std::vector<std::string> hints)
      : std::runtime_error(message), Message(message), Hints(std::move(hints)) {}

  // The whole message. what() ends at the first NUL byte, and a message may
  // hold one: a theme name of a UTF-16 file read as bytes, a typed answer.
  std::string Message;
  TErrorKind Kind = TErrorKind::Failure;
  // What leads to the fix where the program can tell: each follows the
  // error line as "quillpost: hint: <text>", the first two of them.
  std::vector<std::string> Hints;
};

[[noreturn]] void Raise(const std::string& message);
[[noreturn]] void Raise(const std::string& message, std::vector<std::string> hints);
[[noreturn]] void RaiseBusy(const std::string& message);

// What a run stopped before its change says, without the program's name.
inline constexpr const char* kInterruptedMessage = "interrupted; nothing was changed.";

// The exit code of a run stopped so: that of a shell's command ended by
// Ctrl-C.
inline constexpr int kInterruptedExitCode = 130;

[[noreturn]] void RaiseInterrupted();

}  // namespace quillpost
