// SPDX-License-Identifier: MIT

// rerender: every bulletin is rendered again from its kept text into every
// variant of every theme, so that new art, or a theme just added to
// quillpost.ini, shows every bulletin the board holds. A theme with no
// bulletin at all is filled; any other theme out of step is refused, as
// every changing command refuses it.
//
// Nothing is written before the question, and nothing of the board changes
// before every file is rendered: each goes to disk complete under its
// temporary name, one file at a time and dropped at once, so that a board
// of 999 bulletins costs the memory of one rendered file, not of the whole
// board. Then the journal, then one plan puts them all in place.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "commands/answers.h"
#include "commands/board_run.h"
#include "commands/commands.h"
#include "commands/index_screens.h"
#include "commands/journaled_run.h"
#include "commands/progress.h"
#include "commands/recovery.h"
#include "commands/rendering.h"
#include "files/atomic.h"
#include "files/staged.h"
#include "platform/platform.h"
#include "render/render.h"
#include "store/change_lines.h"
#include "store/index_screens.h"
#include "store/kept_texts_plan.h"
#include "store/listing.h"
#include "store/naming.h"
#include "store/plan.h"
#include "store/rendering_plan.h"
#include "store/store.h"
#include "store/sync.h"
#include "store/texts.h"
#include "store/titles.h"
#include "text/strings.h"

namespace quillpost {

namespace {

using platform::WriteOutLine;

// quillpost keeps its texts as files of its own; a link there could lead
// anywhere (rerender would render what it reads into every theme), and a
// FIFO would hang the run.
void RefuseNoRegularFile(const std::string& path, std::int32_t n) {
  if (platform::IsRegularFileEntry(path)) return;
  Raise("The kept text " + path + " is no regular file (a link, a folder or a device); give " +
        "bulletin " + DecimalText(n) + " its text again with: quillpost replace " + DecimalText(n) +
        " FILE");
}

// The kept text of each bulletin 1..count, as the folder of kept texts
// lists it. Raises for the lowest bulletin without one, before anything is
// written.
std::vector<std::string> KeptTexts(const TStore& store, const std::string& iniPath,
                                   std::int32_t count) {
  const std::string dir = KeptTextsDir(iniPath);
  const TDirListing& listing = ListingOf(store, dir);
  std::vector<std::string> paths;
  for (std::int32_t n = 1; n <= count; ++n) {
    const std::optional<std::string> found = KeptTextName(listing, n);
    // The listing shows no folder: one at the text's name is no text either.
    const std::string path =
        platform::JoinPath(dir, found ? *found : BulletinName(n, kKeptTextTail));
    if (!found && !platform::DirectoryIdentity(path)) {
      Raise("Bulletin " + DecimalText(n) +
            " has no kept text; give it one with: quillpost replace " + DecimalText(n) + " FILE");
    }
    RefuseNoRegularFile(path, n);
    paths.push_back(path);
  }
  return paths;
}

bool AskConfirmation(std::int32_t count) {
  return Confirmed({{"quillpost: render bulletins 1.." + DecimalText(count) +
                     " again into every variant of every theme? (J/N)"}});
}

// On a terminal, how the texts fit their screens: for each file whose text
// does not, its line as new prints it and the notes under it, told once the
// files are in place.
using TNotedFiles = std::optional<std::vector<std::string>>;

void NoteFit(TNotedFiles& noted, const TTheme& theme, const TVariant& variant,
             const TReportText& report, std::int32_t n) {
  if (!noted) return;
  const std::vector<std::string> notes = FitNotesOf(theme, variant, report);
  if (notes.empty()) return;
  noted->push_back("quillpost:   " + theme.Name + " -> bullet" + DecimalText(n) + variant.Tail +
                   " (width " + DecimalText(variant.Width) + ")");
  for (const std::string& note : notes) noted->push_back("quillpost:     " + note);
}

// Bulletin n from its kept text into every variant, each file written
// complete under its temporary name and dropped before the next is made.
// The title of a theme with an index is kept from its first variant, which
// list reads once every variant holds the bulletin.
void PrepareBulletin(const TStore& store, const TThemeArr& themes, std::int32_t n,
                     const std::string& textPath, TNotedFiles& noted, TBoardTitles& titles,
                     TProgress& progress) {
  const TByteArray text = ReadBulletinText(textPath);
  TReportTexts reports{text};
  for (std::size_t t = 0; t < themes.size(); ++t) {
    const TTheme& theme = themes[t];
    for (const TVariant& variant : theme.Variants) {
      const TReportText& report = ReportTextOf(reports, theme);
      const TByteArray content = RenderVariant(theme, variant, report, n);
      NoteFit(noted, theme, variant, report, n);
      for (const std::string& name : RenderedNamesOf(store, variant, n)) {
        StageFile(platform::JoinPath(variant.Dir, name), content, platform::TDataFlush::InSet);
        AdvanceProgress(progress);
      }
      if (&variant == &theme.Variants.front() && !theme.Indexes.empty()) {
        titles[t].push_back(BulletinTitle(
            store, std::string_view(reinterpret_cast<const char*>(content.data()), content.size()),
            variant));
      }
    }
  }
}

// How many files the rendering writes: what its progress counts.
std::int64_t RenderedFiles(const TStore& store, const TThemeArr& themes, std::int32_t count) {
  std::int64_t files = 0;
  for (std::int32_t n = 1; n <= count; ++n) {
    for (const TTheme& theme : themes) {
      for (const TVariant& variant : theme.Variants)
        files += static_cast<std::int64_t>(RenderedNamesOf(store, variant, n).size());
    }
  }
  return files;
}

// Every file is staged complete before the journal, and the directory
// entries flushed: a run cut short after the journal leaves everything the
// next run needs to finish the rendering. A failure before it (a kept text
// that new would refuse, a bulletin above the size limit, a full disk)
// takes the staged files back, and nothing has changed; a kill before it
// leaves them, and the next write of each replaces them.
void PrepareAll(const TPlan& plan, const TStore& store, const TThemeArr& themes,
                const std::vector<std::string>& texts, TNotedFiles& noted) {
  TBoardTitles titles(themes.size());
  TProgress progress = StartProgress("rendering", RenderedFiles(store, themes, plan.Number));
  for (std::int32_t n = 1; n <= plan.Number; ++n) {
    // Ctrl-C on a long rendering takes effect at the next bulletin.
    platform::StopIfInterrupted();
    PrepareBulletin(store, themes, n, texts[static_cast<std::size_t>(n - 1)], noted, titles,
                    progress);
  }
  StageIndexScreens(themes, titles);
}

void ReportRendered(const TThemeArr& themes, const TPlan& plan, std::int32_t count,
                    const TNotedFiles& noted) {
  if (noted) {
    for (const std::string& line : *noted) WriteOutLine(line);
  }
  for (const TTheme& theme : themes) {
    WriteOutLine("quillpost:   theme " + theme.Name + ": " + DecimalText(count) +
                 " bulletins rendered.");
  }
  WriteOutLine(DoneLine(plan));
}

}  // namespace

void CommandRerender(bool yes) {
  TBoardRun board;
  StartBoardRun(board, "rerender", CheckThemesInSyncOrEmpty);
  const TThemeArr& themes = board.Themes;
  const TStore& store = board.Store;
  const std::int32_t count = FullestCount(store, themes);
  if (count == 0) {
    WriteOutLine("quillpost: there are no bulletins to render.");
    return;
  }
  const std::vector<std::string> texts = KeptTexts(store, board.IniPath, count);
  if (!yes && !AskConfirmation(count)) {
    WriteOutLine("quillpost: cancelled.");
    return;
  }
  TPlan plan = RenderingPlan(store, themes, board.IniPath, count);
  AddIndexScreenSteps(plan, themes);
  TNotedFiles noted;
  if (platform::OutIsTerminal()) noted.emplace();
  RunJournaledPlan(plan, {.IniPath = board.IniPath,
                          .Start = TPlanStart::Fresh,
                          .Prepare = [&] { PrepareAll(plan, store, themes, texts, noted); },
                          .AfterDir = {},
                          .Report = [&] { ReportRendered(themes, plan, count, noted); },
                          .OnFailure = {},
                          .AfterStep = {}});
}

}  // namespace quillpost
