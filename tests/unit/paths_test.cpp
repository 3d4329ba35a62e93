// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <array>

#include "platform/platform.h"

namespace quillpost::platform {
namespace {

struct TPathCase {
  const char* Path;
  const char* Dir;
  const char* Name;
};

TEST(PathPieces, SplitAtTheLastDelimiter) {
  const TPathCase cases[] = {
      {"C:\\bbs\\text\\bullet.blank.ans", "C:\\bbs\\text\\", "bullet.blank.ans"},
      {"/bbs/text/bullet1.asc", "/bbs/text/", "bullet1.asc"},
      {"text\\sub/bullet1.asc", "text\\sub/", "bullet1.asc"},
      {"C:bullet1.ans", "C:", "bullet1.ans"},
      {"bullet1.ans", "", "bullet1.ans"},
      {"/bbs/", "/bbs/", ""},
      {"", "", ""},
  };
  for (const TPathCase& c : cases) {
    EXPECT_EQ(ExtractFilePath(c.Path), c.Dir) << c.Path;
    EXPECT_EQ(ExtractFileName(c.Path), c.Name) << c.Path;
  }
}

TEST(PathPieces, AppendABackslashOnlyWhenNoDelimiterEnds) {
  EXPECT_EQ(IncludeTrailingDelimiter("C:\\bbs"), "C:\\bbs\\");
  EXPECT_EQ(IncludeTrailingDelimiter("C:\\bbs\\"), "C:\\bbs\\");
  EXPECT_EQ(IncludeTrailingDelimiter("/bbs/"), "/bbs/");
  EXPECT_EQ(IncludeTrailingDelimiter(""), "\\");
}

// JoinPathInto reuses the string: what an earlier, longer path left in it
// must not show.
TEST(PathPieces, JoinPutsABackslashOnlyWhereNoDelimiterEnds) {
  const std::array<std::array<const char*, 3>, 4> cases = {{
      {"C:\\bbs\\text", "bullet1.ans", "C:\\bbs\\text\\bullet1.ans"},
      {"/bbs/text/", "bullet12.asc", "/bbs/text/bullet12.asc"},
      {"C:", "b", "C:\\b"},
      {"", "bullet1.ans", "\\bullet1.ans"},
  }};
  std::string reused = "a path longer than any of the ones below";
  for (const auto& [dir, name, path] : cases) {
    EXPECT_EQ(JoinPath(dir, name), path);
    JoinPathInto(reused, dir, name);
    EXPECT_EQ(reused, path);
  }
}

// Both ways through it: paths with nothing to resolve (most) and the rest.
TEST(IsAbsolutePath, SlashesAndDriveLetters) {
  EXPECT_TRUE(IsAbsolutePath("/bbs/x"));
  EXPECT_TRUE(IsAbsolutePath("\\bbs\\x"));
  EXPECT_TRUE(IsAbsolutePath("C:\\bbs"));
  EXPECT_TRUE(IsAbsolutePath("C:x"));
  EXPECT_FALSE(IsAbsolutePath("C:"));
  EXPECT_FALSE(IsAbsolutePath("templates\\x"));
  EXPECT_FALSE(IsAbsolutePath(""));
}

TEST(ResolveFromRoot, ResolvesSegmentsLexically) {
  const std::pair<const char*, const char*> cases[] = {
      {"/bbs/text/bullet.blank.ans", "/bbs/text/bullet.blank.ans"},
      {"\\bbs\\text\\", "/bbs/text/"},
      {"/", "/"},
      {"\\", "/"},
      {"", "/"},
      {"bbs/text", "/bbs/text"},
      {"//bbs", "/bbs"},
      {"/bbs//text/", "/bbs/text/"},
      {"/bbs/./text", "/bbs/text"},
      {"/bbs/text/.", "/bbs/text"},
      {"/bbs/text/..", "/bbs"},
      {"/bbs/text/../", "/bbs/"},
      {"/..", "/"},
      {"/bbs/../../art", "/art"},
      {"/.bbs/..text/art..", "/.bbs/..text/art.."},
  };
  for (const auto& [path, resolved] : cases) EXPECT_EQ(ResolveFromRoot(path), resolved) << path;
}

#ifndef _WIN32
TEST(FullPath, ResolvesLexicallyWithSlashes) {
  EXPECT_EQ(FullPath("/bbs/./text//../art/bullet.blank.ans"), "/bbs/art/bullet.blank.ans");
  EXPECT_EQ(FullPath("/bbs\\text\\bullet.blank.ans"), "/bbs/text/bullet.blank.ans");
  EXPECT_EQ(FullPath("/../.."), "/");
  EXPECT_EQ(FullPath("/bbs/text/"), "/bbs/text/");
  const std::string relative = FullPath("text/../x");
  ASSERT_FALSE(relative.empty());
  EXPECT_EQ(relative.front(), '/');
  EXPECT_EQ(relative.substr(relative.size() - 2), "/x");
  EXPECT_EQ(relative.find("/../"), std::string::npos);
}
#endif

}  // namespace
}  // namespace quillpost::platform
