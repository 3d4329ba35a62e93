// SPDX-License-Identifier: MIT

#include "store/texts.h"

#include <string_view>

#include "platform/platform.h"
#include "store/naming.h"

namespace quillpost {

std::string KeptTextsDir(const std::string& iniPath) {
  // The ini's folder as its path gives it (with its delimiter), as the
  // journal beside it is named, and the folder's own delimiter after it:
  // on POSIX a backslash would be a letter of the folder's name.
  const std::string_view folder = platform::FileDirOf(iniPath);
  std::string dir(folder);
  dir += "quillpost-texts";
  dir += !folder.empty() && folder.back() == '\\' ? '\\' : '/';
  return dir;
}

std::string KeptTextPath(const std::string& iniPath, std::int32_t n) {
  return BulletinFileName(KeptTextsDir(iniPath), n, kKeptTextTail);
}

}  // namespace quillpost
