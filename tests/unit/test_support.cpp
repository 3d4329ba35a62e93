// SPDX-License-Identifier: MIT

#include "test_support.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

#include "base/error.h"
#include "config/variants.h"
#include "platform/testing.h"

namespace quillpost::test {

void ScratchDir::SetUp() {
  platform::testing::Reset();
  std::random_device random;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info->name();  // parameterised names hold a slash
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  root_ = std::filesystem::temp_directory_path() /
          ("quillpost-unit-" + name + "-" + std::to_string(random()));
  std::filesystem::create_directories(root_);
}

void ScratchDir::TearDown() {
  platform::testing::Reset();
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

// In the platform's own form (backslashes on Windows), the form in which
// the program's full-path expansion gives paths back.
std::string ScratchDir::Dir() const { return PathOf(""); }

std::string ScratchDir::PathOf(const std::string& relative) const {
  return (root_ / relative).make_preferred().string();
}

void ScratchDir::WriteTwoThemeBoard() const {
  std::string ini;
  for (const char* name : {"One", "Two"}) {
    ini += "[" + std::string(name) + "]\r\n";
    for (std::size_t v = 0; v < 4; ++v) {
      const std::string blank = std::string(name) + "/bullet.blank" + std::string(VariantTails[v]);
      WriteFile(blank, "top\r\nrow\r\nrow\r\nbottom\r\n");
      ini += std::string(BlankKeys[v]) + "=" + blank + "\r\n" + std::string(Coord1Keys[v]) +
             "=1,2\r\n" + std::string(Coord2Keys[v]) + "=40,3\r\n";
    }
  }
  WriteFile("quillpost.ini", ini);
}

void ScratchDir::WriteFile(const std::string& relative, const std::string& bytes) const {
  const std::filesystem::path path = root_ / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

std::string ScratchDir::ReadFile(const std::string& relative) const {
  std::ifstream in(root_ / relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ScratchDir::Exists(const std::string& relative) const {
  std::error_code ignored;
  return std::filesystem::exists(std::filesystem::symlink_status(root_ / relative, ignored));
}

std::map<std::string, std::string> ScratchDir::Tree() const {
  std::map<std::string, std::string> tree;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root_)) {
    const std::string relative = entry.path().lexically_relative(root_).generic_string();
    if (entry.path().filename() == kLockFile) continue;
    // The link first: what a loop of links leads to cannot be asked.
    if (entry.is_symlink()) {
      tree[relative] = "<link> " + std::filesystem::read_symlink(entry.path()).generic_string();
    } else if (entry.is_directory()) {
      tree[relative] = "<dir>";
    } else {
      tree[relative] = ReadFile(relative);
    }
  }
  return tree;
}

std::string ToString(const TByteArray& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string IniSection(const std::string& name, const std::vector<TIniVariant>& variants,
                       const std::map<std::string, std::string>& changes) {
  std::vector<std::pair<std::string, std::string>> keys;
  for (std::size_t k = 0; k < variants.size(); ++k) {
    keys.emplace_back(BlankKeys[k], variants[k].Blank);
    keys.emplace_back(Coord1Keys[k], variants[k].Coord1);
    keys.emplace_back(Coord2Keys[k], variants[k].Coord2);
  }
  // Not a structured binding: clang 14 cannot capture one in a lambda.
  for (const auto& change : changes) {
    const auto found = std::find_if(keys.begin(), keys.end(),
                                    [&](const auto& entry) { return entry.first == change.first; });
    if (found == keys.end()) {
      keys.emplace_back(change.first, change.second);
    } else {
      found->second = change.second;
    }
  }
  std::string text = "[" + name + "]\r\n";
  for (const auto& [key, value] : keys) {
    if (!value.empty()) text += key + "=" + value + "\r\n";
  }
  return text;
}

std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error& error) {
    return error.Message;
  }
  return "";
}

TNamedStep Named(const TDirPlan& dir, const TStep& step) {
  return TNamedStep{step.Kind, NameText(dir, step.From),
                    step.Kind == TStepKind::Remove ? "" : NameText(dir, step.To)};
}

TDirPlan NamedDirPlan(const std::string& dir, const std::vector<TNamedStep>& steps) {
  TDirPlan plan{dir, {}, {}};
  for (const TNamedStep& step : steps) AddStep(plan, step.Kind, step.From, step.To);
  return plan;
}

}  // namespace quillpost::test
