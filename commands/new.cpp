// SPDX-License-Identifier: MIT

// new TEXTFILE: the text becomes the next bulletin in every variant of every
// theme. Every bulletin is rendered in memory before the first file is
// written, and a failed write takes back the files this run wrote, so a
// theme never ends up holding a bulletin the others lack. So does a console
// that fails while the files are written: the operator would not learn
// which of them exist. A journal written before the first file lets the next
// run take the bulletin back should this run be killed half way.
//
// A bulletin larger than the program can read back is refused before it is
// built, so no file is written and memory stays bounded by what is kept:
// one rendered bulletin of at most the size limit per variant.
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "commands/bulletin_text.h"
#include "commands/commands.h"
#include "commands/locks.h"
#include "commands/recovery.h"
#include "config/loader.h"
#include "files/atomic.h"
#include "files/read.h"
#include "platform/platform.h"
#include "render/render.h"
#include "store/changes.h"
#include "store/deletion.h"
#include "store/journal.h"
#include "store/naming.h"
#include "store/presence.h"
#include "store/store.h"
#include "store/sync.h"
#include "text/strings.h"

namespace quillpost {

namespace {

struct TPendingBulletin {
  const TTheme* Theme;
  const TVariant* Variant;
  TByteArray Content;
};

std::vector<TPendingBulletin> RenderAll(const TThemeArr& themes, const TByteArray& text,
                                        std::int32_t n) {
  const TReportText report = PrepareReportText(text);
  std::vector<TPendingBulletin> pending;
  for (const TTheme& theme : themes) {
    for (const TVariant& variant : theme.Variants) {
      const TByteArray blank = ReadFileText(variant.BlankPath);
      const TByteArray& body = TextFor(report, variant);
      CheckBulletinSize(BulletinSize(theme.Name, variant, blank, body), n, theme, variant);
      pending.push_back(
          TPendingBulletin{&theme, &variant, RenderBulletin(theme.Name, variant, blank, body)});
    }
  }
  return pending;
}

// Takes back the files of a bulletin that could not be written completely;
// true when every one of them is gone.
bool RemoveWritten(TStore& store, const std::vector<const TVariant*>& written, std::int32_t n) {
  std::vector<std::string> stuck;
  for (const TVariant* variant : written) {
    if (!RemoveBulletin(store, *variant, n)) {
      stuck.push_back(BulletinFileName(variant->Dir, n, variant->Tail));
    }
  }
  const std::string number = DecimalText(n);
  try {
    if (stuck.empty()) {
      platform::WriteOutLine("quillpost: bulletin " + number +
                             " was not created; the files already written were removed.");
      return true;
    }
    platform::WriteOutLine("quillpost: bulletin " + number +
                           " was not created; these files could not be removed:");
    for (const std::string& path : stuck) platform::WriteOutLine("quillpost:   " + path);
    platform::FlushOut();
  } catch (const Error&) {
    // The console may be what failed; the error that brought the run here
    // is the one to report, and the files are taken back all the same.
  }
  return stuck.empty();
}

// Each progress line is out on the console before the next file is made,
// so a console that fails is noticed while the bulletin can still be taken
// back, up to and including the closing line. A take-back that leaves files
// behind leaves the journal too, and the next run takes the bulletin back.
void WriteAll(TStore& store, const std::vector<TPendingBulletin>& pending, std::int32_t n,
              const std::string& journal) {
  std::vector<const TVariant*> written;
  std::vector<std::string> dirs;
  try {
    for (const TPendingBulletin& bulletin : pending) {
      WriteBulletin(store, *bulletin.Variant, n, bulletin.Content);
      written.push_back(bulletin.Variant);
      dirs.push_back(bulletin.Variant->Dir);
      platform::WriteOutLine("quillpost:   " + bulletin.Theme->Name + " -> bullet" +
                             DecimalText(n) + bulletin.Variant->Tail + " (width " +
                             DecimalText(bulletin.Variant->Width) + ")");
      platform::FlushOut();
    }
    SyncDirectories(dirs);
    platform::WriteOutLine("quillpost: bulletin " + DecimalText(n) + " created in every theme.");
    platform::FlushOut();
  } catch (const Error&) {
    if (RemoveWritten(store, written, n)) RemoveJournal(journal, true);
    throw;
  }
}

}  // namespace

void CommandNew(const std::string& textPath) {
  const std::string iniPath = IniFilePath();
  const TThemeArr themes = LoadThemes(iniPath);
  THeldLock run;
  TakeRunLock(run, iniPath);
  RecoverInterruptedChange(iniPath);
  CheckThemesOwnDirectories(themes);
  TStore store;
  CheckThemesInSync(store, themes);
  const std::int32_t n = CountBulletins(store, themes.front()) + 1;
  if (n > kMaxBulletins) Raise("Too many bulletins (limit " + DecimalText(kMaxBulletins) + ").");

  const TByteArray text = ReadBulletinText(textPath);
  platform::WriteOutLine("quillpost: creating bulletin number " + DecimalText(n) + " for " +
                         DecimalText(static_cast<std::int64_t>(themes.size())) + " theme(s)");
  platform::FlushOut();
  const std::vector<TPendingBulletin> pending = RenderAll(themes, text, n);
  THeldLock change;
  TakeChangeLock(change, iniPath, platform::TLockMode::Exclusive);
  const std::string journal = JournalPath(iniPath);
  WriteJournal(journal, CreationJournal(themes, n));
  WriteAll(store, pending, n, journal);
  // Durably gone before the run ends: a journal of this creation that came
  // back after a power loss would take the bulletin back.
  RemoveJournal(journal, true);
}

}  // namespace quillpost
