// Shared fixtures of the unit tests: a scratch directory per test and
// byte-exact file helpers.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "base/bytes.h"

namespace quillpost::test {

// A fresh directory for each test, removed again afterwards. The platform
// test controls are reset on both ends so no test sees another's state.
class ScratchDir : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The scratch directory's path with a trailing delimiter, as quillpost
  // forms directories; in the platform's own form (backslashes on Windows).
  std::string Dir() const;
  // Path of a file inside the scratch directory; "a/b" is written with the
  // platform's delimiter.
  std::string PathOf(const std::string& relative) const;

  void WriteFile(const std::string& relative, const std::string& bytes) const;
  std::string ReadFile(const std::string& relative) const;
  bool Exists(const std::string& relative) const;

  std::filesystem::path root_;
};

std::string ToString(const TByteArray& bytes);

// The message of the Error that `action` raises; "" when it raises none.
std::string ErrorOf(const std::function<void()>& action);

}  // namespace quillpost::test
