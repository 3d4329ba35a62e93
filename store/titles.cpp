// SPDX-License-Identifier: MIT

#include "store/titles.h"

#include <algorithm>
#include <string_view>

#include "files/read.h"
#include "platform/platform.h"
#include "store/listing.h"
#include "store/naming.h"
#include "text/display.h"
#include "text/lines.h"
#include "text/strings.h"

namespace quillpost {

namespace {

// The first row of the report area that holds visible text. The whole row
// counts: the report columns do not limit it. Rows are cut one by one, as
// SplitLines cuts them, without building the file's lines: list and delete
// read a title from every bulletin, and only a few rows of each are ever
// looked at.
std::string FirstVisibleRow(std::string_view text, const TVariant& variant) {
  std::size_t start = 0;
  std::int64_t row = 1;
  // The rows above the area are only passed over.
  for (; row < variant.Top && start < text.size(); ++row) {
    const std::size_t lf = text.find('\n', start);
    start = lf == std::string_view::npos ? text.size() : lf + 1;
  }
  for (; row <= variant.Bottom && start < text.size(); ++row) {
    std::string_view line = CutLine(text, start);
    // Blanks in front are never part of a code, and would be trimmed after
    // the codes are gone: they need not be copied first.
    line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
    // Stripped in a buffer kept for the run: only the row that holds the
    // title gets a string of its own.
    static std::string visible;
    StripDisplayCodesInto(visible, line);
    std::string title = TrimSpaces(visible);
    if (!title.empty()) return title;
  }
  return std::string();
}

// One buffer for every title of the run, and one for the path of its file:
// list and delete read a title from every bulletin.
platform::TFileBuffer& TitleBuffer() {
  static platform::TFileBuffer buffer;
  return buffer;
}

std::string& TitlePath() {
  static std::string path;
  return path;
}

}  // namespace

std::string BulletinTitle(const TByteArray& content, const TVariant& variant) {
  return FirstVisibleRow(
      std::string_view(reinterpret_cast<const char*>(content.data()), content.size()), variant);
}

std::string ReadBulletinTitle(const TStore& store, const TTheme& theme, std::int32_t n) {
  for (const TVariant& variant : theme.Variants) {
    // The name is made once, at the end of the path (what
    // BulletinFileName gives), and looked up from there: list asks this of
    // every bulletin.
    std::string& path = TitlePath();
    platform::JoinPathInto(path, variant.Dir, "");
    const std::size_t nameStart = path.size();
    AppendBulletinName(path, n, variant.Tail);
    if (!HoldsName(NamesOf(ListingOf(store, variant.Dir), n),
                   std::string_view(path).substr(nameStart))) {
      continue;
    }
    // Only the first variant that has the file is asked, even when its
    // report area is blank and another's is not. The listing has shown the
    // file, so it is read without a second look at it.
    platform::TFileBuffer& buffer = TitleBuffer();
    ReadListedFileInto(path, buffer);
    return FirstVisibleRow(buffer.Text(), variant);
  }
  return std::string();
}

}  // namespace quillpost
