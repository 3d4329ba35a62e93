// SPDX-License-Identifier: MIT

// The journal: what a change of the bulletins is about to do, written
// durably before its first file changes and removed once every change is on
// disk. A run that finds one finishes what a killed run, a failed disk or a
// lost power supply left half done.
//
// It is self-contained: it holds every directory and tail as resolved when
// the change began, so an edited quillpost.ini does not change what the
// next run does with it. A SHA-256 over the content tells a complete journal
// from one cut short.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/bytes.h"

namespace quillpost {

enum class TJournalKind { Deletion, Creation };

struct TJournalVariant {
  std::string Dir;
  std::string Tail;
  // Deletion only: the numbers above the deleted one, up to the count, of
  // which the variant had no file of its own.
  std::vector<std::int32_t> Lacking;
};

// Deletion only: the entries of the deleted number one directory held.
struct TJournalEntries {
  std::string Dir;
  std::vector<std::string> Names;
};

struct TJournalTheme {
  std::string Name;
  std::vector<TJournalVariant> Variants;
  std::vector<TJournalEntries> Doomed;
};

struct TJournal {
  TJournalKind Kind = TJournalKind::Deletion;
  std::int32_t Number = 0;  // the bulletin deleted or created
  std::int32_t Count = 0;   // the bulletins before the change
  std::vector<TJournalTheme> Themes;
};

// quillpost.journal beside quillpost.ini.
std::string JournalPath(const std::string& iniPath);

TByteArray EncodeJournal(const TJournal& journal);

// No value when the bytes are not a whole journal (cut short, damaged).
std::optional<TJournal> DecodeJournal(const TByteArray& bytes);

// "deletion" or "creation".
std::string JournalKindWord(TJournalKind kind);

// Writes the journal; it is on disk when this returns.
void WriteJournal(const std::string& path, const TJournal& journal);

// Removes it (durably when `durable`); raises when it stays.
void RemoveJournal(const std::string& path, bool durable);

}  // namespace quillpost
