// SPDX-License-Identifier: MIT

// replace N FILE: a corrected text goes into bulletin N of every theme, and
// the bulletin keeps its number, so the order the callers know stays.
//
// Every variant that holds bulletin N is rendered in memory before the
// question, so that the operator confirms the title the bulletin will show,
// and nothing on disk changes before the answer. A variant without its own
// file of N (a layout the sync check allows) gets none, and other files of
// the number (bullet3.bak) keep their names and bytes. The text file's bytes
// become N's kept text (store/texts.h), in the same plan: replaced, or
// placed for a bulletin that had none.
#include <cstdint>
#include <string>
#include <vector>

#include "base/error.h"
#include "commands/answers.h"
#include "commands/board_run.h"
#include "commands/commands.h"
#include "commands/index_screens.h"
#include "commands/journaled_run.h"
#include "commands/locks.h"
#include "commands/recovery.h"
#include "commands/rendering.h"
#include "files/atomic.h"
#include "files/staged.h"
#include "platform/platform.h"
#include "store/change_lines.h"
#include "store/execute.h"
#include "store/index_screens.h"
#include "store/journal.h"
#include "store/kept_texts_plan.h"
#include "store/naming.h"
#include "store/plan.h"
#include "store/presence.h"
#include "store/replacement.h"
#include "store/store.h"
#include "store/titles.h"
#include "text/strings.h"

namespace quillpost {

namespace {

using platform::TCharset;
using platform::WriteOutLine;

// The title the first theme will show: its first variant that holds the
// bulletin is the one list reads, and it is the first one rendered. Its
// template is judged from the run's listings, as the old title's is.
std::string NewTitle(const TStore& store, const std::vector<TRenderedBulletin>& rendered,
                     const TTheme& first) {
  for (const TRenderedBulletin& bulletin : rendered) {
    if (bulletin.Theme != &first) continue;
    const TByteArray& content = bulletin.Content;
    return BulletinTitle(
        store, std::string_view(reinterpret_cast<const char*>(content.data()), content.size()),
        *bulletin.Variant);
  }
  return std::string();
}

// Titles are display-file bytes (CP437), shown in the console's character
// set; the rest of the question is the program's own text.
bool AskConfirmation(std::int32_t n, const std::string& oldTitle, const std::string& newTitle) {
  const std::string head = "quillpost: replace bulletin " + DecimalText(n) + " \"";
  return Confirmed({{head},
                    {oldTitle, TCharset::Cp437},
                    {"\" with \""},
                    {newTitle, TCharset::Cp437},
                    {"\" in every theme? (J/N)"}});
}

// Every new content is staged complete under its file's temporary name,
// and the directory entries flushed, before the journal: a run cut short
// after the journal leaves everything the next run needs to finish the
// replacement. A failure before it (a full disk) takes the staged files
// back, and nothing has changed; a kill before it leaves them, and the next
// write of each replaces them.
void PrepareAll(const TPlan& plan, const TStore& store,
                const std::vector<TRenderedBulletin>& rendered) {
  for (const TRenderedBulletin& bulletin : rendered) {
    const TVariant& variant = *bulletin.Variant;
    for (const std::string& name : OwnFilesOf(store, variant, plan.Number))
      StageFile(platform::JoinPath(variant.Dir, name), bulletin.Content,
                platform::TDataFlush::InSet);
  }
}

void ReportReplaced(const std::vector<TRenderedBulletin>& rendered, const TPlan& plan) {
  const std::int32_t n = plan.Number;
  for (const TRenderedBulletin& bulletin : rendered) {
    WriteOutLine("quillpost:   " + bulletin.Theme->Name + " -> bullet" + DecimalText(n) +
                 bulletin.Variant->Tail + " (width " + DecimalText(bulletin.Variant->Width) + ")");
    WriteFitNotes(bulletin.Notes);
  }
  WriteOutLine(DoneLine(plan));
}

// The kept text first: should a bulletin's file fail, every file staged so
// far is taken back, the text's among them.
void ReplaceUnderJournal(const TPlan& plan, const TStore& store, const TThemeArr& themes,
                         const std::vector<TRenderedBulletin>& rendered, const TByteArray& file,
                         const std::string& iniPath) {
  // The index screens list the new title of bulletin n.
  TBoardTitles titles = CurrentTitles(store, themes);
  for (std::size_t t = 0; t < themes.size(); ++t) {
    if (!titles[t].empty())
      titles[t][static_cast<std::size_t>(plan.Number - 1)] =
          RenderedTitle(store, rendered, themes[t]);
  }
  RunJournaledPlan(plan, {.IniPath = iniPath,
                          .Start = TPlanStart::Fresh,
                          .Prepare =
                              [&] {
                                PrepareKeptText(plan, iniPath, file);
                                PrepareAll(plan, store, rendered);
                                StageIndexScreens(themes, titles);
                              },
                          .AfterDir = {},
                          .Report = [&] { ReportReplaced(rendered, plan); },
                          .OnFailure = {},
                          .AfterStep = {}});
}

}  // namespace

void CommandReplace(const std::string& numberText, const std::string& textPath, bool yes) {
  const std::int32_t number = ParseBulletinNumber(numberText);
  // Standard input holds the text; the answer would be read from its end.
  if (textPath == kStandardInputName && !yes) {
    Raise("The text comes from standard input, so the question cannot be asked there; add --yes.");
  }
  TBoardRun board;
  StartBoardRun(board, "replace");
  const TThemeArr& themes = board.Themes;
  TStore& store = board.Store;
  const std::string& boardIni = board.IniPath;
  const std::int32_t n = number;
  CheckBulletinNumber(n, CountBulletins(store, themes.front()));
  const TByteArray file = ReadBulletinFile(textPath);
  const TByteArray text = BulletinTextOf(file);
  const std::vector<TRenderedBulletin> rendered = RenderBulletins(
      themes, text, n,
      [&store, n](const TVariant& variant) { return !OwnFilesOf(store, variant, n).empty(); });
  const std::string oldTitle = ReadBulletinTitle(store, themes.front(), n);
  if (!yes && !AskConfirmation(n, ShownTitle(oldTitle),
                               ShownTitle(NewTitle(store, rendered, themes.front())))) {
    WriteOutLine("quillpost: cancelled.");
    return;
  }
  TPlan plan = ReplacementPlan(store, themes, boardIni, n);
  AddIndexScreenSteps(plan, themes);
  ReplaceUnderJournal(plan, store, themes, rendered, file, boardIni);
}

}  // namespace quillpost
