// SPDX-License-Identifier: MIT

#include "commands/recovery.h"

#include <optional>
#include <vector>

#include "base/error.h"
#include "commands/locks.h"
#include "files/atomic.h"
#include "files/read.h"
#include "platform/platform.h"
#include "store/deletion.h"
#include "store/journal.h"
#include "store/naming.h"
#include "store/store.h"
#include "text/strings.h"

namespace quillpost {

namespace {

using platform::WriteOutLine;

std::optional<TJournal> ReadJournal(const std::string& path) {
  const std::optional<TByteArray> bytes = platform::ReadWholeFile(path, kMaxFileSize);
  if (!bytes) return std::nullopt;
  return DecodeJournal(*bytes);
}

// Whether a journal waits. One that cannot be looked at is no absent one:
// taking it for none would leave the change it describes half made, so the
// run stops with the system's reason instead.
bool JournalWaits(const std::string& path) {
  const platform::TSysStatus status = platform::FileStatus(path);
  if (status.IsFailed()) platform::RaiseOpenFailure(path, status.Reason);
  return status.IsOk();
}

// Gone already is as good as removed now: this run may finish what a
// killed one had begun.
void RemoveIfThere(const std::string& path) {
  const platform::TSysStatus status = platform::RemoveFile(path);
  if (status.IsFailed()) Raise("Cannot delete " + path + ": " + status.Reason + ".");
}

void MakeStep(const std::string& dir, const TDeletionStep& step) {
  const std::string from = platform::JoinPath(dir, step.From);
  if (step.To.empty()) return RemoveIfThere(from);
  const std::string to = platform::JoinPath(dir, step.To);
  if (!platform::RenameNoReplace(from, to).IsOk()) {
    Raise("Cannot renumber " + from + " to " + to + ".");
  }
}

void FinishDirectory(const TJournal& journal, const TDirDeletion& deletion) {
  const platform::TDirContents contents = platform::ListDirectory(deletion.Dir);
  if (contents.Status.IsFailed()) {
    Raise("Cannot list the directory " + deletion.Dir + ": " + contents.Status.Reason + ".");
  }
  const std::optional<std::size_t> done = StepsDone(deletion, contents.Entries);
  if (!done) {
    Raise("The interrupted deletion of bulletin " + DecimalText(journal.Number) +
          " cannot be finished: " + deletion.Dir + " no longer holds what it left there.");
  }
  for (std::size_t i = *done; i < deletion.Steps.size(); ++i)
    MakeStep(deletion.Dir, deletion.Steps[i]);
}

void FinishDeletion(const TJournal& journal, const std::string& path) {
  const std::string n = DecimalText(journal.Number);
  WriteOutLine("quillpost: finishing the interrupted deletion of bulletin " + n + ".");
  const std::vector<TDirDeletion> dirs = DeletionSteps(journal);
  try {
    std::vector<std::string> changed;
    for (const TDirDeletion& deletion : dirs) {
      FinishDirectory(journal, deletion);
      changed.push_back(deletion.Dir);
    }
    SyncDirectories(changed);
  } catch (const Error&) {
    ReportUnfinishedDeletion(journal.Number);
    throw;
  }
  RemoveJournal(path, false);
  WriteOutLine("quillpost: bulletin " + n +
               " deleted in every theme; the bulletins above it renumbered.");
}

void TakeBackCreation(const TJournal& journal, const std::string& path) {
  const std::string n = DecimalText(journal.Number);
  WriteOutLine("quillpost: taking back the interrupted creation of bulletin " + n + ".");
  std::vector<std::string> dirs;
  for (const TJournalTheme& theme : journal.Themes) {
    for (const TJournalVariant& variant : theme.Variants) {
      const std::string file = BulletinFileName(variant.Dir, journal.Number, variant.Tail);
      RemoveIfThere(file);
      RemoveIfThere(TemporaryFileName(file));
      dirs.push_back(variant.Dir);
    }
  }
  SyncDirectories(dirs);
  // Durably gone before anything else is written: a journal of a creation
  // that came back after a power loss would take back a later bulletin N.
  RemoveJournal(path, true);
  WriteOutLine("quillpost: bulletin " + n + " was not created; its files were removed.");
}

}  // namespace

void RecoverInterruptedChange(const std::string& iniPath) {
  const std::string path = JournalPath(iniPath);
  if (!JournalWaits(path)) return;
  THeldLock change;
  TakeChangeLock(change, iniPath, platform::TLockMode::Exclusive);
  const std::optional<TJournal> journal = ReadJournal(path);
  if (!journal) {
    // The journal is on disk whole before the first change, so one that is
    // not whole was cut short before anything changed.
    RemoveJournal(path, true);
    WriteOutLine("quillpost: removed an incomplete journal; no change had begun.");
  } else if (journal->Kind == TJournalKind::Deletion) {
    FinishDeletion(*journal, path);
  } else {
    TakeBackCreation(*journal, path);
  }
}

std::string InterruptedChangeNote(const std::string& iniPath) {
  const std::string path = JournalPath(iniPath);
  if (!JournalWaits(path)) return "";
  const std::optional<TJournal> journal = ReadJournal(path);
  if (!journal) return "";
  return "quillpost: an interrupted " + JournalKindWord(journal->Kind) + " of bulletin " +
         DecimalText(journal->Number) + " is not finished; the next new or delete finishes it.";
}

void ReportUnfinishedDeletion(std::int32_t n) {
  WriteOutLine("quillpost: the deletion of bulletin " + DecimalText(n) +
               " is not finished; the next new or delete finishes it.");
}

}  // namespace quillpost
