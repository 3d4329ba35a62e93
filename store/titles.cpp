// SPDX-License-Identifier: MIT

#include "store/titles.h"

#include <algorithm>
#include <utility>

#include "files/read.h"
#include "platform/platform.h"
#include "store/listing.h"
#include "store/naming.h"
#include "store/presence.h"
#include "text/display.h"
#include "text/lines.h"
#include "text/row_window.h"
#include "text/sauce.h"
#include "text/strings.h"

namespace quillpost {

namespace {

std::string_view View(const TByteArray& bytes) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A row read whole: its visible text without outer blanks. `plain` tells
// whether that text also lies within the area's columns as a terminal
// draws it: a row without control bytes (escapes among them) puts its
// visible bytes in the columns one after another, pipe codes taking none.
// A row that is not plain (one that draws beside the area, or moves the
// cursor) is read through the area's window as well.
std::string WholeRow(std::string_view line, const TVariant& variant, bool& plain) {
  // Blanks in front are never part of a code, and would be trimmed after
  // the codes are gone: they need not be copied first.
  const std::size_t lead = std::min(line.find_first_not_of(' '), line.size());
  line.remove_prefix(lead);
  // Stripped in a buffer kept for the run: only the row that holds the
  // title gets a string of its own.
  static std::string visible;
  StripDisplayCodesInto(visible, line);
  plain = std::none_of(line.begin(), line.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 1 && static_cast<unsigned char>(c) < 32;
  });
  const std::size_t first = visible.find_first_not_of(' ');
  if (plain && first != std::string::npos) {
    const std::size_t last = visible.find_last_not_of(' ');
    plain = static_cast<std::int64_t>(lead + first) + 1 >= variant.Left &&
            static_cast<std::int64_t>(lead + last) + 1 <= variant.Right;
  }
  return TrimSpaces(visible);
}

// The variant's template judged once for the store. A template that is not
// there (the configuration's check has found it, so it went since) has no
// art beside the area: its bulletins' rows are read whole.
const std::vector<bool>& ArtBesideOf(const TStore& store, const TVariant& variant) {
  auto found = store.ArtBeside.find(variant.BlankPath);
  if (found != store.ArtBeside.end()) return found->second;
  std::vector<bool> beside;
  const platform::TSysStatus status = FileStatusListed(store, variant.BlankPath);
  if (status.IsFailed()) platform::RaiseOpenFailure(variant.BlankPath, status.Reason);
  if (status.IsOk()) beside = RowsWithArtBeside(View(ReadExistingFile(variant.BlankPath)), variant);
  return store.ArtBeside.emplace(variant.BlankPath, std::move(beside)).first->second;
}

// The first row of the report area that shows text. Rows are cut one by
// one, as SplitLines cuts them, without building the file's lines: list and
// delete read a title from every bulletin, and only a few rows of each are
// ever looked at. The template is read only for a row whose two readings
// differ (the art beside a maker's area, a text that moves the cursor):
// where they agree, whether art stands beside the area changes nothing, and
// most boards' titles cost no read of a template.
std::string FirstVisibleRow(std::string_view text, const TVariant& variant, const TStore& store) {
  std::size_t start = 0;
  std::int64_t row = 1;
  // The rows above the area are only passed over.
  for (; row < variant.Top && start < text.size(); ++row) {
    const std::size_t lf = text.find('\n', start);
    start = lf == std::string_view::npos ? text.size() : lf + 1;
  }
  for (; row <= variant.Bottom && start < text.size(); ++row) {
    const std::string_view line = CutLine(text, start);
    const auto k = static_cast<std::size_t>(row - variant.Top);
    bool plain = false;
    std::string title = WholeRow(line, variant, plain);
    if (!plain) {
      // A window kept for the run, as WholeRow's buffer is.
      static TRowWindow window;
      ViewRowWindowInto(window, line, variant.Left, variant.Right);
      std::string inside = TrimSpaces(window.Inside);
      if (inside != title) {
        const std::vector<bool>& beside = ArtBesideOf(store, variant);
        if (k < beside.size() && beside[k]) title = std::move(inside);
      }
    }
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

std::vector<bool> RowsWithArtBeside(std::string_view blank, const TVariant& variant) {
  // The trailer (end-of-file mark, comments, SAUCE) is drawn by no one.
  blank = blank.substr(0, std::min(blank.find(kEndOfFile), blank.size()));
  std::vector<bool> beside;
  std::size_t start = 0;
  for (std::int64_t row = 1; row <= variant.Bottom && start < blank.size(); ++row) {
    const std::string_view line = CutLine(blank, start);
    if (row >= variant.Top) {
      beside.push_back(ViewRowWindow(line, variant.Left, variant.Right).DrawsOutside);
    }
  }
  return beside;
}

std::string BulletinTitle(const TStore& store, std::string_view content, const TVariant& variant) {
  return FirstVisibleRow(content, variant, store);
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
    return FirstVisibleRow(buffer.Text(), variant, store);
  }
  return std::string();
}

std::vector<std::string> BulletinTitles(const TStore& store, const TTheme& theme,
                                        std::int32_t count) {
  std::vector<std::string> titles;
  titles.reserve(static_cast<std::size_t>(count));
  for (std::int32_t n = 1; n <= count; ++n) titles.push_back(ReadBulletinTitle(store, theme, n));
  return titles;
}

}  // namespace quillpost
