// SPDX-License-Identifier: MIT

#include "store/texts.h"

#include "platform/platform.h"
#include "store/naming.h"

namespace quillpost {

std::string KeptTextsDir(const std::string& iniPath) {
  // The ini's folder as its path gives it, as the journal beside it is
  // named; resolved as the configuration resolves the themes' folders, so
  // that on POSIX the delimiter put after it is a slash, which a backslash
  // is not there.
  return platform::FullPath(platform::ExtractFileDir(iniPath) + "quillpost-texts\\");
}

std::string KeptTextPath(const std::string& iniPath, std::int32_t n) {
  return BulletinFileName(KeptTextsDir(iniPath), n, kKeptTextTail);
}

}  // namespace quillpost
