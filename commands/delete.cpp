// SPDX-License-Identifier: MIT

// The delete command: the operator picks one bulletin, confirms, and it goes
// from every theme while the bulletins above it move down by one, so every
// theme again holds the unbroken run 1..N-1.
//
// Nothing is changed before the confirmation. After it the journal goes to
// disk first, then the work is done theme by theme: a rename that fails
// stops at once and leaves the journal, and the next new or delete finishes
// the deletion from it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "commands/commands.h"
#include "commands/locks.h"
#include "commands/recovery.h"
#include "config/loader.h"
#include "files/atomic.h"
#include "platform/platform.h"
#include "store/changes.h"
#include "store/deletion.h"
#include "store/journal.h"
#include "store/naming.h"
#include "store/presence.h"
#include "store/store.h"
#include "store/sync.h"
#include "store/titles.h"
#include "text/lines.h"
#include "text/strings.h"

namespace quillpost {

namespace {

using platform::TCharset;
using platform::WriteOutLine;

// Titles come out of display files, so they are CP437 bytes; the rest of the
// line is the program's own text and the configuration's theme name.
void ShowBulletins(const TStore& store, const TThemeArr& themes, std::int32_t count) {
  WriteOutLine("quillpost: existing bulletins:");
  for (const TTheme& theme : themes) {
    for (std::int32_t k = 1; k <= count; ++k) {
      const std::string title = ReadBulletinTitle(store, theme, k);
      const std::string head = "  " + theme.Name + " " + DecimalText(k) + ": ";
      WriteOutLine({{head, TCharset::Native}, {title, TCharset::Cp437}});
    }
  }
}

std::int32_t AskBulletinNumber(std::int32_t count) {
  WriteOutLine("quillpost: number of the bulletin to delete:");
  const std::string answer = TrimSpaces(platform::ReadInputLine());
  // The same conversion as the corners of quillpost.ini, base prefixes and
  // all: "$2" is hexadecimal 2 and picks bulletin 2, as intended.
  const std::optional<std::int32_t> number = StrictToInt(answer);
  if (!number) Raise("Not a bulletin number: \"" + answer + "\".");
  if (*number < 1 || *number > count) {
    Raise("There is no bulletin " + DecimalText(*number) + " (existing: 1.." + DecimalText(count) +
          ").");
  }
  return *number;
}

bool IsYes(const std::string& answer) {
  return answer == "j" || answer == "ja" || answer == "y" || answer == "yes";
}

// Anything but a clear yes, the end of the input included, keeps the files.
bool AskConfirmation(std::int32_t n) {
  WriteOutLine("quillpost: delete bulletin " + DecimalText(n) +
               " and renumber the following bulletins in every theme? (J/N)");
  return IsYes(LowerAscii(TrimSpaces(platform::ReadInputLine())));
}

// Every file of bulletin n goes, whatever its tail (a stray bullet3.bak
// would otherwise keep bulletin 3 present). Variants sharing a directory
// find nothing left after the first.
void RemoveFromTheme(TStore& store, const TTheme& theme, std::int32_t n) {
  for (const TVariant& variant : theme.Variants) RemoveBulletinEntries(store, variant.Dir, n);
}

void RenumberFile(TStore& store, const TVariant& variant, std::int32_t k) {
  if (!HasBulletinFile(store, variant, k + 1)) return;
  if (!RenameBulletin(store, variant, k + 1, k)) {
    Raise("Cannot renumber " + BulletinFileName(variant.Dir, k + 1, variant.Tail) + " to " +
          BulletinFileName(variant.Dir, k, variant.Tail) + ".");
  }
}

// Ascending, so each target name was freed by the deletion or by the rename
// just before. Only the variants' own files move; other files of a number
// (bullet4.txt) keep their names.
void RenumberTheme(TStore& store, const TTheme& theme, std::int32_t n, std::int32_t count) {
  for (std::int32_t k = n; k < count; ++k) {
    for (const TVariant& variant : theme.Variants) RenumberFile(store, variant, k);
  }
}

// Each changed directory is flushed once, after its renames, so that the
// journal goes only when every change is on disk.
void RemoveAndRenumber(TStore& store, const TThemeArr& themes, std::int32_t n, std::int32_t count) {
  std::vector<std::string> dirs;
  for (const TTheme& theme : themes) {
    RemoveFromTheme(store, theme, n);
    RenumberTheme(store, theme, n, count);
    WriteOutLine("quillpost:   theme " + theme.Name + " shortened; bulletins renumbered.");
    for (const TVariant& variant : theme.Variants) dirs.push_back(variant.Dir);
  }
  SyncDirectories(dirs);
}

void DeleteUnderJournal(TStore& store, const TThemeArr& themes, const std::string& iniPath,
                        std::int32_t n, std::int32_t count) {
  THeldLock change;
  TakeChangeLock(change, iniPath, platform::TLockMode::Exclusive);
  const std::string journal = JournalPath(iniPath);
  WriteJournal(journal, DeletionJournal(store, themes, n, count));
  try {
    RemoveAndRenumber(store, themes, n, count);
  } catch (const Error&) {
    ReportUnfinishedDeletion(n);
    throw;
  }
  // Should the removal be lost, the next run finds every step made.
  RemoveJournal(journal, false);
}

}  // namespace

void CommandDelete() {
  const std::string iniPath = IniFilePath();
  const TThemeArr themes = LoadThemes(iniPath);
  // Held through the questions too: what the operator is shown and answers
  // stays what is deleted.
  THeldLock run;
  TakeRunLock(run, iniPath);
  RecoverInterruptedChange(iniPath);
  // Before anything is asked: with a directory shared between themes the
  // second theme's deletion would remove the first theme's renumbered files.
  CheckThemesOwnDirectories(themes);
  TStore store;
  CheckThemesInSync(store, themes);
  const std::int32_t count = CountBulletins(store, themes.front());
  if (count == 0) {
    WriteOutLine("quillpost: there are no bulletins to delete.");
    return;
  }
  ShowBulletins(store, themes, count);
  const std::int32_t n = AskBulletinNumber(count);
  if (!AskConfirmation(n)) {
    WriteOutLine("quillpost: cancelled.");
    return;
  }
  DeleteUnderJournal(store, themes, iniPath, n, count);
  WriteOutLine("quillpost: bulletin " + DecimalText(n) + " deleted.");
}

}  // namespace quillpost
