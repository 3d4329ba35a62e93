#include "store/store.h"
#include "text/display.h"
#include "text/files.h"
#include "text/lines.h"

namespace quillpost {

namespace {

// The first row of the report area that holds visible text. The whole row
// counts: the report columns do not limit it.
std::string FirstVisibleRow(const TLines& lines, const TVariant& variant) {
  const auto rowCount = static_cast<std::int64_t>(lines.Lines.size());
  for (std::int64_t row = variant.Top; row <= variant.Bottom && row <= rowCount; ++row) {
    std::string visible = TrimSpaces(StripDisplayCodes(lines.Lines[row - 1]));
    if (!visible.empty()) return visible;
  }
  return std::string();
}

}  // namespace

std::string ReadBulletinTitle(TStore& store, const TTheme& theme, std::int32_t n) {
  for (const TVariant& variant : theme.Variants) {
    if (!VariantHasFile(store, variant, n)) continue;
    // Only the first variant that has the file is asked, even when its
    // report area is blank and another's is not.
    const TByteArray content = ReadFileText(BulletinFileName(variant.Dir, n, variant.Tail));
    return FirstVisibleRow(SplitLines(content), variant);
  }
  return std::string();
}

}  // namespace quillpost
