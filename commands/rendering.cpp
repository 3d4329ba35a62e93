// SPDX-License-Identifier: MIT

#include "commands/rendering.h"

#include <optional>
#include <string_view>
#include <utility>

#include "base/error.h"
#include "files/read.h"
#include "platform/platform.h"
#include "render/fit.h"
#include "text/bom.h"
#include "text/lines.h"
#include "text/strings.h"

namespace quillpost {

namespace {

std::string_view ViewOf(const TByteArray& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The text after its byte-order mark must have a title.
void CheckTitle(std::string_view bytes, const std::string& textPath) {
  // Only the first line is looked at; the text may hold millions.
  if (bytes.empty()) Raise("The text file is empty: " + textPath);
  std::size_t start = 0;
  if (TrimSpaces(CutLine(bytes, start)).empty()) {
    Raise("The first line of the text file is empty and cannot be used as the title: " + textPath);
  }
}

// The file's bytes, or standard input's, bounded as every file read is.
TByteArray ReadTextSource(const std::string& textPath) {
  if (textPath != kStandardInputName) return ReadFileText(textPath);
  std::optional<TByteArray> bytes = platform::ReadStandardInput(kMaxFileSize);
  if (!bytes) Raise("Standard input exceeds the supported size.");
  return std::move(*bytes);
}

// How the messages name the text.
std::string TextName(const std::string& textPath) {
  return textPath == kStandardInputName ? "standard input" : textPath;
}

}  // namespace

TByteArray ReadBulletinText(const std::string& textPath) {
  TByteArray text = ReadTextSource(textPath);
  StripUtf8Bom(text);
  CheckTitle(ViewOf(text), TextName(textPath));
  return text;
}

TByteArray ReadBulletinFile(const std::string& textPath) {
  TByteArray file = ReadTextSource(textPath);
  CheckTitle(WithoutUtf8Bom(ViewOf(file)), TextName(textPath));
  return file;
}

TByteArray BulletinTextOf(const TByteArray& file) {
  const std::string_view text = WithoutUtf8Bom(ViewOf(file));
  return TByteArray(text.begin(), text.end());
}

void CheckBulletinSize(std::uint64_t size, std::int32_t n, const TTheme& theme,
                       const TVariant& variant) {
  if (size <= kMaxFileSize) return;
  Raise("Bulletin " + DecimalText(n) + " would be " + DecimalText(static_cast<std::int64_t>(size)) +
        " bytes in " + theme.Name + " " + variant.Tail + "; the limit is " +
        DecimalText(static_cast<std::int64_t>(kMaxFileSize)) + " bytes.");
}

const TReportText& ReportTextOf(TReportTexts& texts, const TTheme& theme) {
  std::optional<TReportText>& prepared = theme.Letters == TLetters::All ? texts.All : texts.German;
  if (!prepared) prepared = PrepareReportText(texts.Text, theme.Letters);
  return *prepared;
}

TByteArray RenderVariant(const TTheme& theme, const TVariant& variant, const TReportText& report,
                         std::int32_t n) {
  const TByteArray blank = ReadFileText(variant.BlankPath);
  const TByteArray& body = TextFor(report, variant);
  CheckBulletinSize(BulletinSize(theme.Name, variant, blank, body, theme.Wrap), n, theme, variant);
  return RenderBulletin(theme.Name, variant, blank, body, theme.Wrap);
}

std::vector<std::string> FitNotesOf(const TTheme& theme, const TVariant& variant,
                                    const TReportText& report) {
  return FitNotes(FitOfText(variant, TextFor(report, variant), theme.Wrap));
}

void WriteFitNotes(const std::vector<std::string>& notes) {
  for (const std::string& note : notes) platform::WriteOutLine("quillpost:     " + note);
}

std::vector<TRenderedBulletin> RenderBulletins(const TThemeArr& themes, const TByteArray& text,
                                               std::int32_t n,
                                               const std::function<bool(const TVariant&)>& wanted) {
  TReportTexts reports{text};
  // Into a pipe or a file the output stays what a script reads.
  const bool noted = platform::OutIsTerminal();
  std::vector<TRenderedBulletin> rendered;
  for (const TTheme& theme : themes) {
    for (const TVariant& variant : theme.Variants) {
      if (!wanted(variant)) continue;
      const TReportText& report = ReportTextOf(reports, theme);
      rendered.push_back(TRenderedBulletin{
          &theme, &variant, RenderVariant(theme, variant, report, n),
          noted ? FitNotesOf(theme, variant, report) : std::vector<std::string>{}});
    }
  }
  return rendered;
}

}  // namespace quillpost
