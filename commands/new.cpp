// new TEXTFILE: the text becomes the next bulletin in every variant of every
// theme. Every bulletin is rendered in memory before the first file is
// written, and a failed write takes back the files this run wrote, so a
// theme never ends up holding a bulletin the others lack.
#include <vector>

#include "base/error.h"
#include "commands/commands.h"
#include "config/loader.h"
#include "files/atomic.h"
#include "files/read.h"
#include "platform/platform.h"
#include "render/render.h"
#include "store/changes.h"
#include "store/naming.h"
#include "store/presence.h"
#include "store/store.h"
#include "store/sync.h"
#include "text/bom.h"
#include "text/strings.h"

namespace quillpost {

namespace {

struct TPendingBulletin {
  const TTheme* Theme;
  const TVariant* Variant;
  TByteArray Content;
};

TByteArray ReadBulletinText(const std::string& textPath) {
  TByteArray text = ReadFileText(textPath);
  StripUtf8Bom(text);
  const TLines lines = SplitLines(text);
  if (lines.Lines.empty()) Raise("The text file is empty: " + textPath);
  if (TrimSpaces(lines.Lines.front()).empty()) {
    Raise("The first line of the text file is empty and cannot be used as the title: " + textPath);
  }
  return text;
}

std::vector<TPendingBulletin> RenderAll(const TThemeArr& themes, const TByteArray& text) {
  const TReportText report = PrepareReportText(text);
  std::vector<TPendingBulletin> pending;
  for (const TTheme& theme : themes) {
    for (const TVariant& variant : theme.Variants) {
      const TLines blank = SplitLines(ReadFileText(variant.BlankPath));
      pending.push_back(TPendingBulletin{
          &theme, &variant, RenderBulletin(theme.Name, variant, blank, TextFor(report, variant))});
    }
  }
  return pending;
}

// Takes back the files of a bulletin that could not be written completely.
void RemoveWritten(TStore& store, const std::vector<const TVariant*>& written, std::int32_t n) {
  std::vector<std::string> stuck;
  for (const TVariant* variant : written) {
    if (!RemoveBulletin(store, *variant, n)) {
      stuck.push_back(BulletinFileName(variant->Dir, n, variant->Tail));
    }
  }
  const std::string number = DecimalText(n);
  if (stuck.empty()) {
    platform::WriteOutLine("quillpost: bulletin " + number +
                           " was not created; the files already written were removed.");
    return;
  }
  platform::WriteOutLine("quillpost: bulletin " + number +
                         " was not created; these files could not be removed:");
  for (const std::string& path : stuck) platform::WriteOutLine("quillpost:   " + path);
}

void WriteAll(TStore& store, const std::vector<TPendingBulletin>& pending, std::int32_t n) {
  std::vector<const TVariant*> written;
  std::vector<std::string> dirs;
  for (const TPendingBulletin& bulletin : pending) {
    try {
      WriteBulletin(store, *bulletin.Variant, n, bulletin.Content);
    } catch (const Error&) {
      RemoveWritten(store, written, n);
      throw;
    }
    written.push_back(bulletin.Variant);
    dirs.push_back(bulletin.Variant->Dir);
    platform::WriteOutLine("quillpost:   " + bulletin.Theme->Name + " -> bullet" + DecimalText(n) +
                           bulletin.Variant->Tail + " (width " +
                           DecimalText(bulletin.Variant->Width) + ")");
  }
  SyncDirectories(dirs);
}

}  // namespace

void CommandNew(const std::string& textPath) {
  const TThemeArr themes = LoadThemes(IniFilePath());
  CheckThemesOwnDirectories(themes);
  TStore store;
  CheckThemesInSync(store, themes);
  const std::int32_t n = CountBulletins(store, themes.front()) + 1;
  if (n > kMaxBulletins) Raise("Too many bulletins (limit " + DecimalText(kMaxBulletins) + ").");

  const TByteArray text = ReadBulletinText(textPath);
  platform::WriteOutLine("quillpost: creating bulletin number " + DecimalText(n) + " for " +
                         DecimalText(static_cast<std::int64_t>(themes.size())) + " theme(s)");
  WriteAll(store, RenderAll(themes, text), n);
  platform::WriteOutLine("quillpost: bulletin " + DecimalText(n) + " created in every theme.");
}

}  // namespace quillpost
