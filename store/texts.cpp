// SPDX-License-Identifier: MIT

#include "store/texts.h"

#include "platform/platform.h"
#include "store/naming.h"

namespace quillpost {

std::string KeptTextsDir(const std::string& iniPath) {
  // The ini's folder as its path gives it (with its delimiter), as the
  // journal beside it is named.
  return platform::IncludeTrailingDelimiter(platform::ExtractFileDir(iniPath) + "quillpost-texts");
}

std::string KeptTextPath(const std::string& iniPath, std::int32_t n) {
  return BulletinFileName(KeptTextsDir(iniPath), n, kKeptTextTail);
}

}  // namespace quillpost
