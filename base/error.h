// The one error type of quillpost. Every failure anywhere is raised as an
// Error carrying its message; only the program entry catches it and turns it
// into the "quillpost: ERROR: <message>" line.
#pragma once

#include <stdexcept>
#include <string>

namespace quillpost {

struct Error : std::runtime_error {
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

[[noreturn]] void Raise(const std::string& message);

}  // namespace quillpost
