// SPDX-License-Identifier: MIT

// The template maker on arbitrary art: whatever the art file holds, the
// template it writes, played again on the same screen model, shows the art's
// cells everywhere outside the report area and nothing inside it, and every
// one of its lines is a screen row.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "art/art.h"
#include "art/screen.h"
#include "base/error.h"
#include "check.h"
#include "maker/check.h"
#include "maker/template.h"

namespace quillpost {
namespace {

const TCell kNothing{};

const TCell& CellAt(const TScreen& screen, std::int32_t row, std::int32_t column) {
  if (row >= static_cast<std::int32_t>(screen.Rows.size()) || column >= screen.Width) {
    return kNothing;
  }
  return screen.Rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

bool LookAlike(const TCell& a, const TCell& b) {
  if (IsBlankCell(a) || IsBlankCell(b)) return IsBlankCell(a) && IsBlankCell(b);
  return a.Glyph == b.Glyph && a.Attribute == b.Attribute;
}

bool Inside(const TTemplateForm& form, std::int32_t row, std::int32_t column) {
  return form.Area && row + 1 >= form.Area->Top && row + 1 <= form.Area->Bottom &&
         column + 1 >= form.Area->Left && column + 1 <= form.Area->Right;
}

}  // namespace
}  // namespace quillpost

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillpost;
  FuzzedDataProvider input(data, size);
  static constexpr std::int32_t kWidths[] = {80, 132, 160};
  TTemplateForm form;
  form.Width = kWidths[input.ConsumeIntegralInRange<std::size_t>(0, 2)];
  form.Center = input.ConsumeBool();
  if (input.ConsumeBool()) {
    TArea area;
    area.Left = input.ConsumeIntegralInRange<std::int32_t>(1, 40);
    area.Top = input.ConsumeIntegralInRange<std::int32_t>(1, 12);
    area.Right = input.ConsumeIntegralInRange<std::int32_t>(area.Left, form.Width - 1);
    area.Bottom = input.ConsumeIntegralInRange<std::int32_t>(area.Top, area.Top + 8);
    form.Area = area;
  }
  const std::string bytes = input.ConsumeRemainingBytesAsString();
  TArt art;
  try {
    art = ReadArt(bytes, form.Center ? 80 : form.Width, "art");
  } catch (const Error&) {
    return 0;  // a record the maker refuses
  }
  std::string written;
  try {
    written = WriteTemplate(art, form);
  } catch (const Error&) {
    // Refused only for an area below the art or art wider than the screen.
    FUZZ_CHECK(art.Width > form.Width || (form.Area && form.Area->Bottom > TemplateRows(art)));
    return 0;
  }
  FUZZ_CHECK(CheckScreenRows(written).BadLine == 0);
  TPlayer player = StartPlayer(form.Width);
  Play(player, written);
  const std::int32_t offset = form.Center ? (form.Width - art.Width) / 2 : 0;
  for (std::int32_t row = 0; row < TemplateRows(art); ++row) {
    for (std::int32_t column = 0; column < form.Width; ++column) {
      const TCell& shown = CellAt(player.Screen, row, column);
      if (Inside(form, row, column)) {
        FUZZ_CHECK(IsBlankCell(shown));
        continue;
      }
      const TCell& drawn = column < offset ? kNothing : CellAt(art.Screen, row, column - offset);
      FUZZ_CHECK(LookAlike(shown, drawn));
    }
  }
  return 0;
}
