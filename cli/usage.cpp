// SPDX-License-Identifier: MIT

#include <array>
#include <string_view>

#include "base/version.h"
#include "cli/entry.h"
#include "platform/platform.h"

namespace quillpost {

void ShowUsage() {
  // The last line ends mid-sentence on purpose: the lines of the first
  // commands stay byte for byte as they are, each later command's line comes
  // after them, and the README carries the sentence on. Every description
  // starts in column 31, the options' too; the README's table of commands
  // holds these rows.
  static constexpr auto kUsage = std::to_array<std::string_view>({
      "quillpost " QUILLPOST_VERSION " - Mystic BBS bulletin report generator",
      "",
      "Usage:",
      "  quillpost new TEXTFILE      create the next bulletin in every theme",
      "  quillpost list              show bulletins and their titles",
      "  quillpost delete            delete a bulletin and renumber the rest",
      "  quillpost --self-test       run the built-in checks",
      "  quillpost replace N FILE    put FILE's text into bulletin N in every theme",
      "  quillpost move N M          give bulletin N the number M in every theme",
      "  quillpost preview FILE      show FILE as the next bulletin, nothing written",
      "  quillpost show N            show bulletin N as the callers see it",
      "  quillpost rerender          render every bulletin again from its kept text",
      "  quillpost index             write the index screens of every theme",
      "  quillpost show index        show a theme's index screen",
      "  quillpost delete N          delete bulletin N and renumber the rest",
      "",
      "  --theme NAME                (show, preview) the theme, else the first",
      "  --variant TAIL              (show, preview) the variant, such as .c132.ans",
      "  --plain                     (show, preview) without colour",
      "  --yes, -y                   (delete N, replace, rerender) yes, without asking",
      "  - as FILE                   (new, replace, preview) text from standard input",
      "",
      "quillpost reads its theme sections from quillpost.ini in the tool directory.",
      "Each theme section lists its blank templates and the Mystic-style",
      "Coord1/Coord2 report corners per template size; see the README for a",
  });
  for (std::string_view line : kUsage) platform::WriteOutLine(line);
}

}  // namespace quillpost
