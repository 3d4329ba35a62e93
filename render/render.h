// SPDX-License-Identifier: MIT

// How a text is put into one variant's blank template: what new writes, and
// what the self-test renders to check it.
#pragma once

#include <cstdint>
#include <string>

#include "config/themes.h"
#include "text/lines.h"

namespace quillpost {

// The text as each kind of variant gets it: umlauts as CP437 bytes for the
// ANSI variants, as letter pairs for the ASCII variants; with every letter
// (TranslateLetters) for a theme that asks for them.
struct TReportText {
  TByteArray Ansi;
  TByteArray Ascii;
};

TReportText PrepareReportText(const TByteArray& text, TLetters letters = TLetters::German);

const TByteArray& TextFor(const TReportText& text, const TVariant& variant);

// Raises when the variant's report area has no rows.
void CheckReportArea(const std::string& themeName, const TVariant& variant);

// The bulletin: the template's lines above the report area, the text
// wrapped to the area's width (never inside a display code: hard, or at
// blanks for a theme that asks for it, text/word_wrap.h) and
// indented to its left column (at least as many lines as the area has rows),
// then the template's lines below it, their leading cursor rows moved down by
// however many rows the text grew; then the template's trailer from its first
// 0x1A byte on, unchanged but for a SAUCE record's size and row count.
// Raises when the template is shorter than the area's bottom row.
TByteArray RenderBulletin(const std::string& themeName, const TVariant& variant,
                          const TByteArray& blank, const TByteArray& text,
                          TWrap wrap = TWrap::Hard);

// The same with a text whose lines fit the area's width already (an index
// screen's entries, cut to it as the caller sees them): each line goes on
// one row, whatever display codes it holds.
TByteArray RenderFittedLines(const std::string& themeName, const TVariant& variant,
                             const TByteArray& blank, const TByteArray& text);

// The size RenderBulletin's result would have, found without building it,
// so that a bulletin too large to be read back costs no memory. Raises what
// RenderBulletin raises.
std::uint64_t BulletinSize(const std::string& themeName, const TVariant& variant,
                           const TByteArray& blank, const TByteArray& text,
                           TWrap wrap = TWrap::Hard);

}  // namespace quillpost
