// SPDX-License-Identifier: MIT

// new TEXTFILE: the text becomes the next bulletin in every variant of every
// theme. Every bulletin is rendered in memory before the first file is
// written, and a failed write takes back the files this run wrote, so a
// theme never ends up holding a bulletin the others lack. So does a console
// that fails while the files are written: the operator would not learn
// which of them exist. The files are prepared complete before the journal,
// which lets the next run finish the creation should this run be killed
// half way; once every file is in place the bulletin is made. The text
// file's bytes, as read, are kept as the bulletin's text (store/texts.h),
// a file of the same plan.
//
// A bulletin larger than the program can read back is refused before it is
// built, so no file is written and memory stays bounded by what is kept:
// one rendered bulletin of at most the size limit per variant.
#include <cstdint>
#include <vector>

#include "base/error.h"
#include "commands/board_run.h"
#include "commands/commands.h"
#include "commands/index_screens.h"
#include "commands/journaled_run.h"
#include "commands/locks.h"
#include "commands/rendering.h"
#include "files/atomic.h"
#include "files/staged.h"
#include "platform/platform.h"
#include "store/change_lines.h"
#include "store/creation.h"
#include "store/execute.h"
#include "store/index_screens.h"
#include "store/journal.h"
#include "store/kept_texts_plan.h"
#include "store/naming.h"
#include "store/presence.h"
#include "store/store.h"
#include "store/texts.h"
#include "text/strings.h"

namespace quillpost {

namespace {

// Says that the bulletin was not created, and which of its files stayed.
// The console may be what failed; the error that brought the run here is
// the one to report, and the files are taken back all the same.
void ReportTakeBack(std::int32_t n, const std::vector<std::string>& stuck) {
  const std::string number = DecimalText(n);
  try {
    if (stuck.empty()) {
      platform::WriteOutLine("quillpost: bulletin " + number +
                             " was not created; the files already written were removed.");
      return;
    }
    platform::WriteOutLine("quillpost: bulletin " + number +
                           " was not created; these files could not be removed:");
    for (const std::string& path : stuck) platform::WriteOutLine("quillpost:   " + path);
    platform::FlushOut();
  } catch (const Error&) {
  }
}

// Each variant's bulletin goes to disk complete under its temporary name,
// and its directory entry too, before the journal (the run's one barrier,
// FlushStagedFiles): a run that is cut short after the journal leaves
// everything the next run needs to finish it.
void PrepareAll(const std::vector<TRenderedBulletin>& pending, std::int32_t n) {
  for (const TRenderedBulletin& bulletin : pending) {
    const TVariant& variant = *bulletin.Variant;
    StageFile(BulletinFileName(variant.Dir, n, variant.Tail), bulletin.Content,
              platform::TDataFlush::InSet);
  }
}

// Each variant's progress line, in the order of the variants, once its file
// is in place: the plan places a folder's files together, so a line waits
// for its folder and for the lines before it. So the last line on the
// console is true whenever the run ends; and each is out before the next
// folder is changed, so a console that fails is noticed while the bulletin
// can be taken back.
class TPlacedLines {
 public:
  TPlacedLines(const std::vector<TRenderedBulletin>& pending, const TPlan& plan, std::int32_t n)
      : Pending(pending), Plan(plan), Number(n), Done(plan.Dirs.size(), false) {}

  void AfterDir(std::size_t d) {
    Done[d] = true;
    for (; Next < Pending.size() && Done[DirOf(*Pending[Next].Variant)]; ++Next) {
      const TRenderedBulletin& bulletin = Pending[Next];
      const TVariant& variant = *bulletin.Variant;
      platform::WriteOutLine("quillpost:   " + bulletin.Theme->Name + " -> bullet" +
                             DecimalText(Number) + variant.Tail + " (width " +
                             DecimalText(variant.Width) + ")");
      WriteFitNotes(bulletin.Notes);
    }
    platform::FlushOut();
  }

 private:
  std::size_t DirOf(const TVariant& variant) const {
    std::size_t d = 0;
    while (d + 1 < Plan.Dirs.size() && Plan.Dirs[d].Dir != variant.Dir) ++d;
    return d;
  }

  const std::vector<TRenderedBulletin>& Pending;
  const TPlan& Plan;
  std::int32_t Number;
  std::vector<bool> Done;
  std::size_t Next = 0;
};

// Walks the plan back, last step first: each file this run put into place
// goes back under its temporary name, so that the board stands at a point
// of the plan all the while and the journal can still be finished. Every
// file was prepared before the journal, so a prepared file that is gone was
// put into place. The file that stays under its name is given back.
std::vector<std::string> Unplace(const std::vector<TRenderedBulletin>& pending, std::int32_t n) {
  std::vector<std::string> stuck;
  std::vector<std::string> dirs;
  for (auto bulletin = pending.rbegin(); bulletin != pending.rend(); ++bulletin) {
    const std::string path = BulletinFileName(bulletin->Variant->Dir, n, bulletin->Variant->Tail);
    const std::string temporary = TemporaryFileName(path);
    if (platform::FileStatus(temporary).IsOk()) continue;
    // Stopped at the first that stays, the board is still at a point of
    // the plan.
    if (platform::RenameNoReplace(path, temporary).IsFailed()) {
      stuck.push_back(path);
      break;
    }
    dirs.push_back(bulletin->Variant->Dir);
  }
  if (stuck.empty()) SyncDirectories(dirs);
  return stuck;
}

// A failure that is no kill takes the bulletin back at once. Before the
// journal every staged file is gone already. After it, the files put into
// place go back to their staged state (the kept text first, its folder
// being the plan's last), the journal goes (durably, lest it come back and
// finish the creation), then the staged files. A take-back that leaves
// files in place leaves the journal too, and the next run finishes the
// creation.
// An index screen that was replaced cannot go back under its temporary
// name: the one it replaced is gone. Once the journal is gone it is
// written again from the titles the board holds, as is every screen the
// plan put in place.
void TakeBack(const std::vector<TRenderedBulletin>& pending, const TPlan& plan, std::int32_t n,
              const std::string& iniPath, const TThemeArr& themes, const TBoardTitles& titles) {
  std::vector<std::string> stuck;
  if (!UnplaceKeptText(plan, iniPath)) stuck.push_back(KeptTextPath(iniPath, n));
  if (stuck.empty()) stuck = Unplace(pending, n);
  bool screens = true;
  if (stuck.empty()) {
    RemoveJournalDurably(JournalPath(iniPath));
    try {
      RestoreIndexScreens(themes, plan, titles);
    } catch (const Error&) {
      screens = false;
    }
    RemoveStagedFilesOf(plan);
  }
  ReportTakeBack(n, stuck);
  if (!screens) {
    platform::WriteOutLine(
        "quillpost: the index screens could not be written back; quillpost index writes them.");
  }
}

void CreateUnderJournal(const TStore& store, const TThemeArr& themes,
                        const std::vector<TRenderedBulletin>& pending, std::int32_t n,
                        const std::string& iniPath, const TByteArray& file) {
  // The index screens list the board with the new bulletin; a take-back
  // writes back those of the board without it.
  const TBoardTitles before = CurrentTitles(store, themes);
  TBoardTitles after = before;
  for (std::size_t t = 0; t < themes.size(); ++t) {
    if (!themes[t].Indexes.empty()) after[t].push_back(RenderedTitle(store, pending, themes[t]));
  }
  TPlan plan = CreationPlan(store, themes, iniPath, n);
  AddIndexScreenSteps(plan, themes);
  TPlacedLines lines(pending, plan, n);
  // Every file is in place and on disk once the report is out: the
  // bulletin exists whatever fails from there on.
  // A change refused before anything was written has no files to take
  // back, and says only its error.
  bool prepared = false;
  RunJournaledPlan(plan, {.IniPath = iniPath,
                          .Start = TPlanStart::Fresh,
                          .Prepare =
                              [&] {
                                prepared = true;
                                PrepareAll(pending, n);
                                PrepareKeptText(plan, iniPath, file);
                                StageIndexScreens(themes, after);
                              },
                          .AfterDir = [&lines](std::size_t d) { lines.AfterDir(d); },
                          .Report = [&plan] { platform::WriteOutLine(DoneLine(plan)); },
                          .OnFailure =
                              [&](TFailurePoint point) {
                                if (point == TFailurePoint::BeforeJournal) {
                                  if (prepared) ReportTakeBack(n, {});
                                } else {
                                  TakeBack(pending, plan, n, iniPath, themes, before);
                                }
                              },
                          .AfterStep = {}});
}

}  // namespace

void CommandNew(const std::string& textPath) {
  TBoardRun board;
  StartBoardRun(board, "new");
  const TThemeArr& themes = board.Themes;
  TStore& store = board.Store;
  const std::string& boardIni = board.IniPath;
  const std::int32_t n = CountBulletins(store, themes.front()) + 1;
  if (n > kMaxBulletins) Raise("Too many bulletins (limit " + DecimalText(kMaxBulletins) + ").");

  const TByteArray file = ReadBulletinFile(textPath);
  const TByteArray text = BulletinTextOf(file);
  platform::WriteOutLine("quillpost: creating bulletin number " + DecimalText(n) + " for " +
                         DecimalText(static_cast<std::int64_t>(themes.size())) + " theme(s)");
  platform::FlushOut();
  const std::vector<TRenderedBulletin> pending =
      RenderBulletins(themes, text, n, [](const TVariant&) { return true; });
  CreateUnderJournal(store, themes, pending, n, boardIni, file);
}

}  // namespace quillpost
