// SPDX-License-Identifier: MIT

// The console's character set on POSIX, decided from the locale's name
// alone. The C library would load the locale's data to answer the same
// question, which a statically linked program cannot do reliably (its
// locale code must match the machine's locale files), and which makes the
// answer depend on which locales a machine happens to have generated.
#pragma once

#include <string_view>

namespace quillpost::platform {

// The locale that decides the character set: the first of LC_ALL, LC_CTYPE
// and LANG that is set and not empty, as the C library picks it. When none
// is, "C.UTF-8": a machine with no locale at all (a fresh minimal install, a
// container) has a UTF-8 terminal today, and Python's own start-up takes it
// so too; the C library's "C" would show every umlaut as a broken byte
// there. Only an explicit "C" or "POSIX" asks for the raw bytes. Each
// argument is the variable's value, or null when it is not set.
std::string_view CharsetLocale(const char* lc_all, const char* lc_ctype, const char* lang);

// Whether a locale name such as "de_DE.UTF-8@euro" names UTF-8 as its
// character set: the part after the dot and before any "@modifier", in any
// of its spellings ("UTF-8", "utf8", "UTF8", ...). "C", "POSIX" and names
// without a character set are not UTF-8.
bool LocaleIsUtf8(std::string_view locale);

}  // namespace quillpost::platform
