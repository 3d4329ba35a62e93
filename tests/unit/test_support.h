// SPDX-License-Identifier: MIT

// Shared fixtures of the unit tests: a scratch directory per test and
// byte-exact file helpers.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "store/plan.h"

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
  // Every entry below the scratch directory by its relative path: a file's
  // bytes, "<link> " and a link's target, "<dir>" for a directory. Equal
  // before and after a command that changed nothing. The Windows run lock's
  // file (kLockFile), which the first changing run leaves, is no part of it.
  std::map<std::string, std::string> Tree() const;

  // quillpost.ini of two themes, One and Two, of four variants each in a
  // folder of its own (One/, Two/), their blank templates with the report
  // area on rows 2 to 3.
  void WriteTwoThemeBoard() const;

  static constexpr const char* kLockFile = "quillpost.lock";

  std::filesystem::path root_;
};

std::string ToString(const TByteArray& bytes);

// What one variant of a theme says in a quillpost.ini made by a test.
struct TIniVariant {
  std::string Blank;   // the BlankFile... value
  std::string Coord1;  // "X,Y"
  std::string Coord2;
};

// A theme section of quillpost.ini with CR LF line ends: the keys of
// variant k from variants[k] (4 or 6 of them). Each of `changes` then gives
// a key another value, or leaves it out when the value is empty; a key not
// yet in the section is added at its end.
std::string IniSection(const std::string& name, const std::vector<TIniVariant>& variants,
                       const std::map<std::string, std::string>& changes = {});

// The message of the Error that `action` raises; "" when it raises none.
std::string ErrorOf(const std::function<void()>& action);

// A plan's step with its names spelled out; a directory's plan of such
// steps.
struct TNamedStep {
  TStepKind Kind = TStepKind::Remove;
  std::string From;
  std::string To;
  friend bool operator==(const TNamedStep&, const TNamedStep&) = default;
};
TNamedStep Named(const TDirPlan& dir, const TStep& step);
TDirPlan NamedDirPlan(const std::string& dir, const std::vector<TNamedStep>& steps);

}  // namespace quillpost::test
