// SPDX-License-Identifier: MIT

// The UTF-8 byte-order mark that some editors put in front of a text.
#pragma once

#include <string_view>

#include "base/bytes.h"

namespace quillpost {

// Whether the text starts with a UTF-8 byte-order mark.
bool HasUtf8Bom(std::string_view text);

// Removes a UTF-8 byte-order mark at the very start.
void StripUtf8Bom(TByteArray& content);

// The text after a UTF-8 byte-order mark at its very start, or all of it.
std::string_view WithoutUtf8Bom(std::string_view text);

}  // namespace quillpost
