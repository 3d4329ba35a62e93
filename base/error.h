// SPDX-License-Identifier: MIT

// The one error type of quillpost. Every failure anywhere is raised as an
// Error carrying its message; only the entry of both programs
// (program/run.cpp) catches it and turns it into the line "quillpost: ERROR:
// <message>", or "quillpost-template: ERROR: <message>".
#pragma once

#include <stdexcept>
#include <string>

namespace quillpost {

struct Error : std::runtime_error {
  explicit Error(const std::string& message) : std::runtime_error(message), Message(message) {}

  // The whole message. what() ends at the first NUL byte, and a message may
  // hold one: a theme name of a UTF-16 file read as bytes, a typed answer.
  std::string Message;
};

[[noreturn]] void Raise(const std::string& message);

}  // namespace quillpost
