#include "store/titles.h"

#include <string_view>

#include "files/read.h"
#include "store/naming.h"
#include "store/presence.h"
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
  for (std::int64_t row = 1; row <= variant.Bottom && start < text.size(); ++row) {
    const std::string_view line = CutLine(text, start);
    if (row >= variant.Top) {
      std::string visible = StripDisplayCodes(line);
      TrimSpacesInPlace(visible);
      if (!visible.empty()) return visible;
    }
  }
  return std::string();
}

// One buffer for every title of the run: list and delete read a title from
// every bulletin.
platform::TFileBuffer& TitleBuffer() {
  static platform::TFileBuffer buffer;
  return buffer;
}

}  // namespace

std::string ReadBulletinTitle(const TStore& store, const TTheme& theme, std::int32_t n) {
  for (const TVariant& variant : theme.Variants) {
    if (!HasBulletinFile(store, variant, n)) continue;
    // Only the first variant that has the file is asked, even when its
    // report area is blank and another's is not. The listing has shown the
    // file, so it is read without a second look at it.
    platform::TFileBuffer& buffer = TitleBuffer();
    ReadListedFileInto(BulletinFileName(variant.Dir, n, variant.Tail), buffer);
    return FirstVisibleRow(buffer.Text(), variant);
  }
  return std::string();
}

}  // namespace quillpost
