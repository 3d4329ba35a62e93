// SPDX-License-Identifier: MIT

#include "text/bom.h"

namespace quillpost {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

}  // namespace

bool HasUtf8Bom(std::string_view text) { return text.substr(0, kUtf8Bom.size()) == kUtf8Bom; }

void StripUtf8Bom(TByteArray& content) {
  const std::string_view text(reinterpret_cast<const char*>(content.data()), content.size());
  if (HasUtf8Bom(text)) content.erase(content.begin(), content.begin() + kUtf8Bom.size());
}

std::string_view WithoutUtf8Bom(std::string_view text) {
  return HasUtf8Bom(text) ? text.substr(kUtf8Bom.size()) : text;
}

}  // namespace quillpost
