// SPDX-License-Identifier: MIT

// Report areas that the loader never lets through, as a caller building its
// own variant might pass them: every one is refused with the same message,
// whatever the numbers (found by fuzzing: a far negative Bottom overflowed).
#include <gtest/gtest.h>

#include <climits>

#include "base/error.h"
#include "render/render.h"

namespace quillpost {
namespace {

TEST(CheckReportArea, RefusesEveryAreaWithoutRows) {
  const std::pair<std::int32_t, std::int32_t> cases[] = {
      {0, 5},
      {-3, 5},
      {5, 4},
      {INT32_MIN, INT32_MAX},
      {INT32_MAX, INT32_MIN},
      {2147450624, -2147483638},
  };
  for (const auto& [top, bottom] : cases) {
    TVariant variant;
    variant.Top = top;
    variant.Bottom = bottom;
    try {
      CheckReportArea("T", variant);
      ADD_FAILURE() << top << ".." << bottom << " was accepted";
    } catch (const Error& error) {
      EXPECT_STREQ(error.what(), "Theme \"T\": empty report area.") << top << ".." << bottom;
    }
  }
  TVariant single;
  single.Top = single.Bottom = INT32_MAX;
  EXPECT_NO_THROW(CheckReportArea("T", single));
}

}  // namespace
}  // namespace quillpost
