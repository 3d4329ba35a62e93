// SPDX-License-Identifier: MIT

// The checks a bulletin's text and its rendered size pass, shared by new,
// which writes the bulletin, and preview, which only shows it.
#pragma once

#include <cstdint>
#include <string>

#include "base/bytes.h"
#include "config/themes.h"

namespace quillpost {

// The text file without its byte-order mark. Raises when it is missing,
// too large, empty, or its first line (the title) is blank.
TByteArray ReadBulletinText(const std::string& textPath);

// Raises when bulletin n would be larger in the variant than a bulletin
// file that list and delete can read back.
void CheckBulletinSize(std::uint64_t size, std::int32_t n, const TTheme& theme,
                       const TVariant& variant);

}  // namespace quillpost
