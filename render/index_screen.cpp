// SPDX-License-Identifier: MIT

#include "render/index_screen.h"

#include "config/variants.h"
#include "render/render.h"
#include "text/display.h"
#include "text/german.h"
#include "text/strings.h"

namespace quillpost {

namespace {

// Appends the line's bytes to `out` up to `width` visible columns: after
// that only the display codes, each whole.
void AppendCut(std::string& out, std::string_view line, std::int64_t& columns, std::int64_t width) {
  for (std::size_t pos = 0; pos < line.size();) {
    const std::size_t code = DisplayCodeLength(line, pos);
    if (code > 0) {
      out.append(line.substr(pos, code));
      pos += code;
      continue;
    }
    if (columns < width) out.push_back(line[pos]);
    ++columns;
    ++pos;
  }
}

std::string Translated(std::string_view text, bool ascii) {
  TByteArray bytes(text.begin(), text.end());
  TranslateGerman(bytes, ascii);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

std::string IndexEntry(std::string_view pattern, std::int32_t n, std::int32_t highest,
                       std::string_view title, std::int32_t width) {
  std::string line;
  for (std::size_t pos = 0; pos < pattern.size(); ++pos) {
    const char next = pos + 1 < pattern.size() ? pattern[pos + 1] : '\0';
    if (pattern[pos] != '%' || (next != 'N' && next != 'T' && next != '%')) {
      line.push_back(pattern[pos]);
      continue;
    }
    ++pos;
    if (next == '%') {
      line.push_back('%');
    } else if (next == 'T') {
      line.append(title);
    } else {
      const std::string number = DecimalText(n);
      const std::size_t digits = DecimalText(highest).size();
      if (number.size() < digits) line.append(digits - number.size(), ' ');
      line.append(number);
    }
  }
  // Cut once the line is whole: the pattern's codes may stand on either
  // side of the title, and the caller's terminal sees them all.
  std::string cut;
  std::int64_t columns = 0;
  AppendCut(cut, line, columns, width);
  return cut;
}

TByteArray IndexText(const TTheme& theme, const TVariant& index,
                     const std::vector<std::string>& titles) {
  const bool ascii = IsAsciiTail(index.Tail);
  // The pattern is text of the sysop's, translated as the theme's bulletin
  // texts are; the titles are display-file bytes already.
  const TReportText patterns =
      PrepareReportText(TByteArray(theme.IndexLine.begin(), theme.IndexLine.end()), theme.Letters);
  const TByteArray& translated = TextFor(patterns, index);
  const std::string pattern(translated.begin(), translated.end());
  const auto highest = static_cast<std::int32_t>(titles.size());
  const std::int32_t width = index.Right - index.Left + 1;
  TByteArray text;
  for (std::int32_t n = 1; n <= highest; ++n) {
    const std::string& title = titles[static_cast<std::size_t>(n - 1)];
    const std::string entry =
        IndexEntry(pattern, n, highest, ascii ? Translated(title, true) : title, width);
    if (n > 1) text.insert(text.end(), {'\r', '\n'});
    text.insert(text.end(), entry.begin(), entry.end());
  }
  return text;
}

TByteArray RenderIndexScreen(const TTheme& theme, const TVariant& index, const TByteArray& blank,
                             const std::vector<std::string>& titles) {
  if (titles.empty()) return blank;
  return RenderFittedLines(theme.Name, index, blank, IndexText(theme, index, titles));
}

}  // namespace quillpost
