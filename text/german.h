// SPDX-License-Identifier: MIT

// The German letters, which each kind of variant shows in its own way.
// Translating never fails.
#pragma once

#include "base/bytes.h"

namespace quillpost {

// Replaces the text by its translation: umlauts and the sharp s given in
// UTF-8, Latin-1 or CP437 become CP437 bytes, or ASCII letter pairs when
// asciiMode is set (where every other byte of 128 and up becomes a blank).
void TranslateGerman(TByteArray& text, bool asciiMode);

}  // namespace quillpost
