// SPDX-License-Identifier: MIT

// The journal's format: lines of a keyword and fields, every field written
// as its length, a colon and its bytes, so that no byte of a path or a name
// needs escaping. The last line is the SHA-256 of everything before it.
//
//   quillpost-journal 1
//   deletion 3 12                  (kind, number, count)
//   theme 7:Default
//   variant 14:/bbs/text/dark/ 4:.ans 5 9   (dir, tail, lacking numbers)
//   entries 14:/bbs/text/dark/ 11:bullet3.ans 11:bullet3.bak
//   sha256 <64 hex digits>
#include "store/journal.h"

#include <string_view>

#include "base/error.h"
#include "files/atomic.h"
#include "files/durable.h"
#include "platform/platform.h"
#include "text/sha256.h"
#include "text/strings.h"

namespace quillpost {

namespace {

constexpr std::string_view kMagic = "quillpost-journal 1";
constexpr std::string_view kDigestKey = "sha256 ";

void Field(std::string& out, std::string_view bytes) {
  out += ' ';
  out += DecimalText(static_cast<std::int64_t>(bytes.size()));
  out += ':';
  out += bytes;
}

void Number(std::string& out, std::int64_t value) {
  out += ' ';
  out += DecimalText(value);
}

// Reads the fields of one line; every call fails softly (no value) so that
// a damaged journal is simply "not a journal".
struct TReader {
  std::string_view Text;
  std::size_t Pos = 0;

  bool AtLineEnd() const { return Text.substr(Pos, 2) == "\r\n"; }

  bool EndLine() {
    if (!AtLineEnd()) return false;
    Pos += 2;
    return true;
  }

  std::optional<std::string> Word() {
    const std::size_t end = Text.find_first_of(" \r", Pos);
    if (end == std::string_view::npos || end == Pos) return std::nullopt;
    std::string word(Text.substr(Pos, end - Pos));
    Pos = end;
    return word;
  }

  bool Space() {
    if (Pos >= Text.size() || Text[Pos] != ' ') return false;
    ++Pos;
    return true;
  }

  std::optional<std::int32_t> Integer() {
    if (!Space()) return std::nullopt;
    const std::optional<std::string> word = Word();
    if (!word) return std::nullopt;
    for (char c : *word) {
      if ((c < '0' || c > '9') && c != '-') return std::nullopt;
    }
    return StrictToInt(*word);
  }

  std::optional<std::string> Bytes() {
    if (!Space()) return std::nullopt;
    const std::size_t colon = Text.find(':', Pos);
    if (colon == std::string_view::npos) return std::nullopt;
    const std::optional<std::int32_t> length = StrictToInt(Text.substr(Pos, colon - Pos));
    if (!length || *length < 0 || Text.size() - colon - 1 < static_cast<std::size_t>(*length)) {
      return std::nullopt;
    }
    Pos = colon + 1 + static_cast<std::size_t>(*length);
    return std::string(Text.substr(colon + 1, static_cast<std::size_t>(*length)));
  }
};

bool ReadVariant(TReader& reader, TJournalTheme& theme) {
  TJournalVariant variant;
  std::optional<std::string> dir = reader.Bytes();
  std::optional<std::string> tail = reader.Bytes();
  if (!dir || !tail) return false;
  variant.Dir = std::move(*dir);
  variant.Tail = std::move(*tail);
  while (!reader.AtLineEnd()) {
    const std::optional<std::int32_t> lacking = reader.Integer();
    if (!lacking) return false;
    variant.Lacking.push_back(*lacking);
  }
  theme.Variants.push_back(std::move(variant));
  return true;
}

bool ReadEntries(TReader& reader, TJournalTheme& theme) {
  TJournalEntries entries;
  std::optional<std::string> dir = reader.Bytes();
  if (!dir) return false;
  entries.Dir = std::move(*dir);
  while (!reader.AtLineEnd()) {
    std::optional<std::string> name = reader.Bytes();
    if (!name) return false;
    entries.Names.push_back(std::move(*name));
  }
  theme.Doomed.push_back(std::move(entries));
  return true;
}

std::optional<TJournal> ReadBody(std::string_view body) {
  TReader reader{body};
  if (body.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  reader.Pos = kMagic.size();
  if (!reader.EndLine()) return std::nullopt;
  TJournal journal;
  const std::optional<std::string> kind = reader.Word();
  if (!kind || (*kind != "deletion" && *kind != "creation")) return std::nullopt;
  journal.Kind = *kind == "deletion" ? TJournalKind::Deletion : TJournalKind::Creation;
  const std::optional<std::int32_t> number = reader.Integer();
  const std::optional<std::int32_t> count = reader.Integer();
  if (!number || !count || !reader.EndLine()) return std::nullopt;
  journal.Number = *number;
  journal.Count = *count;
  while (reader.Pos < body.size()) {
    const std::optional<std::string> key = reader.Word();
    if (!key) return std::nullopt;
    if (*key == "theme") {
      std::optional<std::string> name = reader.Bytes();
      if (!name) return std::nullopt;
      journal.Themes.push_back(TJournalTheme{std::move(*name), {}, {}});
    } else if (journal.Themes.empty()) {
      return std::nullopt;
    } else if (*key == "variant") {
      if (!ReadVariant(reader, journal.Themes.back())) return std::nullopt;
    } else if (*key == "entries") {
      if (!ReadEntries(reader, journal.Themes.back())) return std::nullopt;
    } else {
      return std::nullopt;
    }
    if (!reader.EndLine()) return std::nullopt;
  }
  return journal;
}

}  // namespace

std::string JournalPath(const std::string& iniPath) {
  return platform::ExtractFileDir(iniPath) + "quillpost.journal";
}

std::string JournalKindWord(TJournalKind kind) {
  return kind == TJournalKind::Deletion ? "deletion" : "creation";
}

TByteArray EncodeJournal(const TJournal& journal) {
  std::string text(kMagic);
  text += "\r\n" + JournalKindWord(journal.Kind);
  Number(text, journal.Number);
  Number(text, journal.Count);
  text += "\r\n";
  for (const TJournalTheme& theme : journal.Themes) {
    text += "theme";
    Field(text, theme.Name);
    text += "\r\n";
    for (const TJournalVariant& variant : theme.Variants) {
      text += "variant";
      Field(text, variant.Dir);
      Field(text, variant.Tail);
      for (std::int32_t lacking : variant.Lacking) Number(text, lacking);
      text += "\r\n";
    }
    for (const TJournalEntries& entries : theme.Doomed) {
      text += "entries";
      Field(text, entries.Dir);
      for (const std::string& name : entries.Names) Field(text, name);
      text += "\r\n";
    }
  }
  TByteArray bytes(text.begin(), text.end());
  const std::string digest = Sha256Hex(bytes);
  text = std::string(kDigestKey) + digest + "\r\n";
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

std::optional<TJournal> DecodeJournal(const TByteArray& bytes) {
  constexpr std::size_t kDigestLine = kDigestKey.size() + 64 + 2;
  if (bytes.size() < kDigestLine) return std::nullopt;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::size_t bodySize = bytes.size() - kDigestLine;
  const std::string_view digestLine = text.substr(bodySize);
  const TByteArray body(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bodySize));
  if (digestLine != std::string(kDigestKey) + Sha256Hex(body) + "\r\n") return std::nullopt;
  return ReadBody(text.substr(0, bodySize));
}

void WriteJournal(const std::string& path, const TJournal& journal) {
  WriteFileDurably(path, TemporaryFileName(path), EncodeJournal(journal));
}

void RemoveJournal(const std::string& path, bool durable) {
  const platform::TSysStatus removed = RemoveFileDurably(path, durable);
  if (removed.IsFailed()) Raise("Cannot delete " + path + ": " + removed.Reason + ".");
}

}  // namespace quillpost
