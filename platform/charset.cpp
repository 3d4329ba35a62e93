// SPDX-License-Identifier: MIT

#include "platform/charset.h"

#include <string>

namespace quillpost::platform {

std::string_view CharsetLocale(const char* lc_all, const char* lc_ctype, const char* lang) {
  for (const char* value : {lc_all, lc_ctype, lang}) {
    if (value != nullptr && *value != '\0') return value;
  }
  return "C.UTF-8";
}

bool LocaleIsUtf8(std::string_view locale) {
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view codeset = locale.substr(dot + 1);
  codeset = codeset.substr(0, codeset.find('@'));
  // The C library compares character set names with everything but letters
  // and digits left out and without case: "UTF-8", "utf8" and "Utf_8" are
  // one name to it.
  std::string folded;
  for (const char c : codeset) {
    if (c >= 'A' && c <= 'Z') {
      folded += static_cast<char>(c - 'A' + 'a');
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      folded += c;
    }
  }
  return folded == "utf8";
}

}  // namespace quillpost::platform
