#include "text/bom.h"

namespace quillpost {

void StripUtf8Bom(TByteArray& content) {
  if (content.size() >= 3 && content[0] == 0xEF && content[1] == 0xBB && content[2] == 0xBF) {
    content.erase(content.begin(), content.begin() + 3);
  }
}

}  // namespace quillpost
