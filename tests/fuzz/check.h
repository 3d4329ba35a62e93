// SPDX-License-Identifier: MIT

// What the fuzz targets share. A property that fails aborts the run, so
// libFuzzer keeps the input that broke it; assert() would be compiled out of
// the optimised fuzz build.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/bytes.h"

namespace quillpost::fuzz {

[[noreturn]] inline void Fail(const char* property, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: property does not hold: %s\n", file, line, property);
  std::abort();
}

inline std::string_view AsText(const TByteArray& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace quillpost::fuzz

#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::quillpost::fuzz::Fail(#condition, __FILE__, __LINE__))
