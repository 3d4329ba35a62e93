// SPDX-License-Identifier: MIT

#include "platform/charset.h"

#include <gtest/gtest.h>

#include <string>

namespace quillpost::platform {
namespace {

struct TLocaleCase {
  const char* LcAll;  // null: the variable is not set
  const char* LcCtype;
  const char* Lang;
  bool Utf8;
};

TEST(Charset, TheFirstLocaleVariableSetDecidesAndOnlyUtf8NamesCount) {
  const TLocaleCase cases[] = {
      // Nothing set, or only empty values: taken as UTF-8, as a fresh
      // install's terminal is; only an explicit C or POSIX keeps raw bytes.
      {nullptr, nullptr, nullptr, true},
      {"", "", "", true},
      {"", nullptr, nullptr, true},
      {"C", nullptr, nullptr, false},
      {nullptr, "POSIX", nullptr, false},
      // One variable, the usual names.
      {nullptr, nullptr, "C", false},
      {nullptr, nullptr, "POSIX", false},
      {nullptr, nullptr, "C.UTF-8", true},
      {nullptr, nullptr, "C.utf8", true},
      {nullptr, nullptr, "en_US.UTF-8", true},
      {nullptr, nullptr, "de_DE.utf8", true},
      {nullptr, nullptr, "de_DE.UTF8", true},
      {nullptr, nullptr, "de_DE.Utf-8", true},
      {nullptr, nullptr, "de_DE.UTF-8@euro", true},
      {nullptr, nullptr, "de_DE@euro", false},
      {nullptr, nullptr, "de_DE", false},
      {nullptr, nullptr, "de_DE.ISO-8859-15@euro", false},
      {nullptr, nullptr, "en_US.UTF-16", false},
      {nullptr, nullptr, "de_DE@utf8", false},  // a modifier is no character set
      // Precedence: LC_ALL over LC_CTYPE over LANG; an empty value is passed over.
      {"C", "en_US.UTF-8", "en_US.UTF-8", false},
      {"de_DE.UTF-8", "C", "C", true},
      {nullptr, "POSIX", "en_US.UTF-8", false},
      {nullptr, "en_US.UTF-8", "C", true},
      {"", "C", "en_US.UTF-8", false},
      {"", "", "en_US.UTF-8", true},
      {"", nullptr, "de_DE@euro", false},
  };
  for (const TLocaleCase& c : cases) {
    const auto show = [](const char* value) {
      return value == nullptr ? std::string("(unset)") : '"' + std::string(value) + '"';
    };
    EXPECT_EQ(LocaleIsUtf8(CharsetLocale(c.LcAll, c.LcCtype, c.Lang)), c.Utf8)
        << "LC_ALL=" << show(c.LcAll) << " LC_CTYPE=" << show(c.LcCtype)
        << " LANG=" << show(c.Lang);
  }
}

}  // namespace
}  // namespace quillpost::platform
