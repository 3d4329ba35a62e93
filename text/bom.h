// The UTF-8 byte-order mark that some editors put in front of a text.
#pragma once

#include "base/bytes.h"

namespace quillpost {

// Removes a UTF-8 byte-order mark at the very start.
void StripUtf8Bom(TByteArray& content);

}  // namespace quillpost
