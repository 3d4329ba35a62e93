#include "store/titles.h"

#include <string_view>

#include "files/read.h"
#include "store/changes.h"
#include "store/naming.h"
#include "text/display.h"
#include "text/lines.h"
#include "text/strings.h"

namespace quillpost {

namespace {

// The first row of the report area that holds visible text. The whole row
// counts: the report columns do not limit it. Rows are cut out of the bytes
// as SplitLines would cut them (up to an LF, one CR before it dropped; a last
// line without LF loses a CR that ends the file), but without building the
// file's lines: list and delete read a title from every bulletin, and only a
// few rows of each are ever looked at.
std::string FirstVisibleRow(const TByteArray& content, const TVariant& variant) {
  const std::string_view text(reinterpret_cast<const char*>(content.data()), content.size());
  std::size_t start = 0;
  for (std::int64_t row = 1; row <= variant.Bottom && start < text.size(); ++row) {
    const std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (row >= variant.Top) {
      std::string visible = TrimSpaces(StripDisplayCodes(line));
      if (!visible.empty()) return visible;
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return std::string();
}

}  // namespace

std::string ReadBulletinTitle(TStore& store, const TTheme& theme, std::int32_t n) {
  for (const TVariant& variant : theme.Variants) {
    if (!VariantHasFile(store, variant, n)) continue;
    // Only the first variant that has the file is asked, even when its
    // report area is blank and another's is not. The listing has shown the
    // file, so it is read without a second existence test.
    const std::string path = BulletinFileName(variant.Dir, n, variant.Tail);
    return FirstVisibleRow(ReadExistingFile(path), variant);
  }
  return std::string();
}

}  // namespace quillpost
