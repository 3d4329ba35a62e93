// SPDX-License-Identifier: MIT

// The journal: the plan of a change of the bulletins (store/plan.h),
// written durably before its first step and removed once every step is on
// disk. A run that finds one runs the rest of its plan, whatever a killed
// run, a failed disk or a lost power supply left half done.
//
// It is self-contained: it holds every directory as resolved when the
// change began, so an edited quillpost.ini does not change what the next
// run does with it. A directory below the folder of quillpost.ini is
// recorded relative to it, so a board moved as a whole keeps its journal.
// It names the board it belongs to (the path of quillpost.ini and the
// identity of its folder), so that a copy of a board does not finish the
// change of the original. A SHA-256 over the content tells a whole journal
// from one that is damaged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/bytes.h"
#include "files/staged.h"
#include "platform/platform.h"
#include "store/plan.h"

namespace quillpost {

// The board a journal belongs to: the full path of its quillpost.ini, and
// the identity of the folder that holds it (none in a 0.3.0 journal).
struct TBoard {
  std::string IniPath;
  std::optional<platform::TFileIdentity> Folder;
};

struct TJournal {
  TBoard Board;
  TPlan Plan;
};

// quillpost.journal beside quillpost.ini.
std::string JournalPath(const std::string& iniPath);

// The board of this quillpost.ini as it is now.
TBoard BoardOf(const std::string& iniPath);

// Whether a journal recorded for `recorded` is one of `here`: the same
// quillpost.ini, or the same folder moved elsewhere. A 0.3.0 journal names
// no board and is taken as this one's.
bool IsSameBoard(const TBoard& recorded, const TBoard& here);

// The journal's bytes, for the tests; WriteJournal writes the same without
// holding them whole.
TByteArray EncodeJournal(const TBoard& board, const TPlan& plan);
TByteArray EncodeJournal(const TJournal& journal);

// No value when the bytes are not a whole journal (cut short, damaged) or
// describe a plan no quillpost makes: a name that is not of bulletin form,
// a number outside 1..999, a relative folder that climbs out of the
// board's. Relative folders are resolved against the folder of `iniPath`,
// a full path.
std::optional<TJournal> DecodeJournal(const TByteArray& bytes, const std::string& iniPath);

// The largest journal written and read: a plan names every file it
// changes, and rendering every bulletin of a board of many themes again
// names some 40,000 files per theme, far beyond the size limit of a
// bulletin file. A change whose journal would be larger is refused before
// its journal gets its name, so every journal written can be read back.
inline constexpr std::uint64_t kMaxJournalSize = 256ull * 1024 * 1024;

// The journal at `path`, read whole; no value when it is not a whole
// journal of this board's form (DecodeJournal) or larger than any written.
std::optional<TJournal> ReadJournal(const std::string& path, const std::string& iniPath);

// The journal staged under its temporary name (files/staged.h), complete and
// flushed, on the clean-up list: a change commits it durably
// (CommitStagedFileDurably) once every file of its plan is staged. Raises,
// when it would be larger than kMaxJournalSize, before it has its name.
TStagedFile StageJournal(const std::string& path, const TBoard& board, const TPlan& plan);

// The same, committed: the journal is on disk when this returns.
void WriteJournal(const std::string& path, const TBoard& board, const TPlan& plan);

// Removes it, leaving its folder unflushed: a removal that a power loss
// undoes brings back a journal whose every step is made, which the next run
// finishes without a change. Raises when it stays.
void RemoveJournal(const std::string& path);
// Removes it and flushes its folder: for a journal that must not come back.
void RemoveJournalDurably(const std::string& path);

}  // namespace quillpost
