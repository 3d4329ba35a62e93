// SPDX-License-Identifier: MIT

// The titles of bulletins, as list and delete show them.
#pragma once

#include <cstdint>
#include <string>

#include "base/bytes.h"
#include "config/themes.h"
#include "store/store.h"

namespace quillpost {

// The first non-blank row of the report area of the first variant's file of
// bulletin n that exists, without display codes and outer blanks; "" when
// there is none.
std::string ReadBulletinTitle(const TStore& store, const TTheme& theme, std::int32_t n);

// The title that a bulletin of this content shows in its variant, as
// ReadBulletinTitle reads it from the file: for a replacement, before the
// file is written.
std::string BulletinTitle(const TByteArray& content, const TVariant& variant);

}  // namespace quillpost
