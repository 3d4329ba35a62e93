// SPDX-License-Identifier: MIT

// A text file made into bulletin screens, for every variant that is to get
// one: new renders into every variant, replace into those that hold the
// bulletin, preview into the one it shows. Everything is rendered in memory
// before the first file changes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"
#include "config/themes.h"
#include "render/render.h"

namespace quillpost {

struct TRenderedBulletin {
  const TTheme* Theme;
  const TVariant* Variant;
  TByteArray Content;
  // How the text fits the variant (FitNotes), told under the file's line
  // when standard output is a terminal; none otherwise.
  std::vector<std::string> Notes = {};
};

// The text file's path that names standard input, read to its end: a
// script hands its text over without a file.
inline constexpr std::string_view kStandardInputName = "-";

// The text file without its byte-order mark. Raises when it is empty or its
// first line (the title) is blank.
TByteArray ReadBulletinText(const std::string& textPath);

// The text file's bytes exactly as read, a byte-order mark included: what a
// bulletin's kept text holds. Raises as ReadBulletinText does.
TByteArray ReadBulletinFile(const std::string& textPath);

// The bytes of such a file without their byte-order mark: the text that is
// rendered.
TByteArray BulletinTextOf(const TByteArray& file);

// Raises when bulletin n would be larger in the variant than a bulletin
// file that list and delete can read back.
void CheckBulletinSize(std::uint64_t size, std::int32_t n, const TTheme& theme,
                       const TVariant& variant);

// One text as PrepareReportText gives it for each way of translating
// letters that a theme asks for, each made when first asked for: a board
// whose themes all translate alike holds it once.
struct TReportTexts {
  const TByteArray& Text;
  std::optional<TReportText> German = {};
  std::optional<TReportText> All = {};
};

const TReportText& ReportTextOf(TReportTexts& texts, const TTheme& theme);

// Bulletin n of the text (as PrepareReportText gives it) rendered into one
// variant, its template read afresh. A bulletin above the size limit is
// refused before it is built.
TByteArray RenderVariant(const TTheme& theme, const TVariant& variant, const TReportText& report,
                         std::int32_t n);

// What the sysop is told of how the text fits the variant (render/fit.h).
std::vector<std::string> FitNotesOf(const TTheme& theme, const TVariant& variant,
                                    const TReportText& report);

// The notes, each a line under the line of its file (new's, replace's),
// indented below it.
void WriteFitNotes(const std::vector<std::string>& notes);

// Bulletin n rendered into every variant that `wanted` accepts, in theme and
// variant order, each with its notes when standard output is a terminal. A bulletin above the size
// limit is refused before it is built, so memory stays bounded by what is kept.
std::vector<TRenderedBulletin> RenderBulletins(const TThemeArr& themes, const TByteArray& text,
                                               std::int32_t n,
                                               const std::function<bool(const TVariant&)>& wanted);

}  // namespace quillpost
