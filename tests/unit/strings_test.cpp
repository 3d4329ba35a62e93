// SPDX-License-Identifier: MIT

#include "text/strings.h"

#include <gtest/gtest.h>

#include <optional>

namespace quillpost {
namespace {

TEST(LowerAscii, ChangesOnlyAsciiCapitals) {
  EXPECT_EQ(LowerAscii("LIST"), "list");
  EXPECT_EQ(LowerAscii("--Self-TEST"), "--self-test");
  EXPECT_EQ(LowerAscii("\xC4\x8E@[Z"), "\xC4\x8E@[z");
}

TEST(DecimalText, PlainDecimal) {
  EXPECT_EQ(DecimalText(0), "0");
  EXPECT_EQ(DecimalText(999), "999");
  EXPECT_EQ(DecimalText(-3), "-3");
}

struct TConversionCase {
  const char* Text;
  std::optional<std::int32_t> Expected;
};

class StrictToIntTest : public ::testing::TestWithParam<TConversionCase> {};

TEST_P(StrictToIntTest, Converts) {
  EXPECT_EQ(StrictToInt(GetParam().Text), GetParam().Expected) << '"' << GetParam().Text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StrictToIntTest,
    ::testing::Values(
        TConversionCase{"2", 2}, TConversionCase{"007", 7}, TConversionCase{"+2", 2},
        TConversionCase{"-3", -3}, TConversionCase{" \t 12", 12}, TConversionCase{"$10", 16},
        TConversionCase{"$ff", 255}, TConversionCase{"x1F", 31}, TConversionCase{"X1f", 31},
        TConversionCase{"0x10", 16}, TConversionCase{"0X10", 16}, TConversionCase{"-$10", -16},
        TConversionCase{"&17", 15}, TConversionCase{"%101", 5}, TConversionCase{"0", 0},
        TConversionCase{"2147483647", 2147483647},
        TConversionCase{"-2147483648", std::numeric_limits<std::int32_t>::min()},
        TConversionCase{"$7FFFFFFF", 2147483647},
        // Refused: nothing, stray bytes, digits of another base, overflow.
        TConversionCase{"", std::nullopt}, TConversionCase{" ", std::nullopt},
        TConversionCase{"2x", std::nullopt}, TConversionCase{"1 2", std::nullopt},
        TConversionCase{"2 ", std::nullopt}, TConversionCase{"two", std::nullopt},
        TConversionCase{"+", std::nullopt}, TConversionCase{"$", std::nullopt},
        TConversionCase{"0x", std::nullopt}, TConversionCase{"&8", std::nullopt},
        TConversionCase{"%2", std::nullopt}, TConversionCase{"+-2", std::nullopt},
        TConversionCase{"2147483648", std::nullopt}, TConversionCase{"-2147483649", std::nullopt},
        TConversionCase{"$80000000", std::nullopt},
        TConversionCase{"99999999999999999999", std::nullopt},
        TConversionCase{"3\t", std::nullopt}));

TEST(StrictToInt, RefusesTextOver255Bytes) {
  EXPECT_EQ(StrictToInt(std::string(254, ' ') + "7"), 7);
  EXPECT_EQ(StrictToInt(std::string(255, ' ') + "7"), std::nullopt);
}

}  // namespace
}  // namespace quillpost
