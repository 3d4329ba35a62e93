// SPDX-License-Identifier: MIT

// The journal's format: lines of a keyword and fields, every field written
// as its length, a colon and its bytes, so that no byte of a path or a name
// needs escaping. The last line is the SHA-256 of everything before it.
//
//   quillpost-journal 2
//   board 18:/bbs/quillpost.ini 6:2049 7:1835008   (ini, its folder's identity)
//   change deletion 3 0                    (what, the number, a move's target)
//   dir here 10:text/dark/                 (below the ini's folder; "full": not)
//   remove 11:bullet3.bak
//   rename 11:bullet4.ans 11:bullet3.ans
//   sha256 <64 hex digits>
//
// A journal of the first format (0.3.0) is read by journal_v1.cpp.
#include "store/journal.h"

#include <array>
#include <string_view>
#include <utility>

#include "base/error.h"
#include "files/atomic.h"
#include "files/durable.h"
#include "platform/platform.h"
#include "store/index_screens.h"
#include "store/journal_reader.h"
#include "store/journal_v1.h"
#include "store/store.h"
#include "text/sha256.h"
#include "text/strings.h"

namespace quillpost {

namespace {

using journal::TReader;

constexpr std::string_view kMagic = "quillpost-journal 2";
constexpr std::string_view kOldMagic = "quillpost-journal 1";
constexpr std::string_view kDigestKey = "sha256 ";

constexpr std::array<std::pair<TChangeKind, std::string_view>, 7> kChangeCodes{{
    {TChangeKind::Creation, "creation"},
    {TChangeKind::Deletion, "deletion"},
    {TChangeKind::Replacement, "replacement"},
    {TChangeKind::Move, "move"},
    {TChangeKind::Rendering, "rendering"},
    {TChangeKind::TakeBack, "take-back"},
    {TChangeKind::Index, "index"},
}};

constexpr std::array<std::pair<TStepKind, std::string_view>, 4> kStepCodes{{
    {TStepKind::Place, "place"},
    {TStepKind::Replace, "replace"},
    {TStepKind::Rename, "rename"},
    {TStepKind::Remove, "remove"},
}};

template <typename TKind, std::size_t N>
std::string_view CodeOf(const std::array<std::pair<TKind, std::string_view>, N>& codes,
                        TKind kind) {
  for (const auto& [own, code] : codes) {
    if (own == kind) return code;
  }
  return {};
}

template <typename TKind, std::size_t N>
std::optional<TKind> KindOf(const std::array<std::pair<TKind, std::string_view>, N>& codes,
                            std::string_view word) {
  for (const auto& [own, code] : codes) {
    if (code == word) return own;
  }
  return std::nullopt;
}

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

std::string UnsignedText(std::uint64_t value) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + value % 10));
    value /= 10;
  } while (value != 0);
  return digits;
}

std::optional<std::uint64_t> UnsignedOf(const std::string& text) {
  if (text.empty() || text.size() > 20) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// The folder of quillpost.ini (a full path), as the configuration's
// folders begin when they lie below it.
std::string BoardFolder(const std::string& iniPath) {
  return platform::IncludeTrailingDelimiter(platform::ExtractFilePath(iniPath));
}

// Whether a relative folder stays below the board's: no ".." segment (a
// drive or a root put after the board's folder names no other place).
bool StaysBelow(std::string_view relative) {
  std::size_t start = 0;
  while (start <= relative.size()) {
    std::size_t end = relative.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = relative.size();
    if (relative.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

void EncodeBoard(std::string& text, const TBoard& board) {
  text += "board";
  Field(text, board.IniPath);
  if (board.Folder) {
    Field(text, UnsignedText(board.Folder->Volume));
    Field(text, UnsignedText(board.Folder->Index));
  }
  text += "\r\n";
}

void EncodeHead(std::string& text, const TBoard& board, const TPlan& plan) {
  text += kMagic;
  text += "\r\n";
  EncodeBoard(text, board);
  text += "change ";
  text += CodeOf(kChangeCodes, plan.Kind);
  Number(text, plan.Number);
  Number(text, plan.Target);
  text += "\r\n";
}

void EncodeDir(std::string& text, const TDirPlan& dir, const std::string& folder) {
  const bool below =
      dir.Dir.size() > folder.size() && dir.Dir.compare(0, folder.size(), folder) == 0;
  text += below ? "dir here" : "dir full";
  Field(text, below ? std::string_view(dir.Dir).substr(folder.size()) : std::string_view(dir.Dir));
  text += "\r\n";
}

// The journal's text a part at a time: a deletion of the first of 999
// bulletins is some 1.7 MB of it, which is never held whole. Each part is
// about kPartSize bytes of whole lines, hashed as it is given out; the
// digest's line ends the last one.
class TJournalParts {
 public:
  TJournalParts(const TBoard& board, const TPlan& plan)
      : board_(board), plan_(plan), folder_(BoardFolder(board.IniPath)) {}

  std::string_view Next() {
    text_.clear();
    if (stage_ == TStage::End) return {};
    if (stage_ == TStage::Head) {
      EncodeHead(text_, board_, plan_);
      stage_ = TStage::Steps;
    }
    while (stage_ == TStage::Steps && text_.size() < kPartSize) AddLine();
    written_ += text_.size();
    if (written_ > kMaxJournalSize) {
      Raise("This change is too large for its journal (more than " +
            DecimalText(static_cast<std::int64_t>(kMaxJournalSize)) +
            " bytes); nothing was changed.");
    }
    Sha256Add(digest_, text_);
    if (stage_ == TStage::Digest) {
      text_ += kDigestKey;
      text_ += Sha256Finish(digest_);
      text_ += "\r\n";
      stage_ = TStage::End;
    }
    return text_;
  }

 private:
  static constexpr std::size_t kPartSize = 64 * 1024;
  enum class TStage { Head, Steps, Digest, End };

  // The next directory's line, the next step's, or none at the plan's end.
  void AddLine() {
    if (dir_ == plan_.Dirs.size()) {
      stage_ = TStage::Digest;
      return;
    }
    const TDirPlan& dir = plan_.Dirs[dir_];
    if (!dirBegun_) {
      EncodeDir(text_, dir, folder_);
      dirBegun_ = true;
    } else if (step_ < dir.Steps.size()) {
      EncodeStep(dir, dir.Steps[step_++]);
    } else {
      ++dir_;
      step_ = 0;
      dirBegun_ = false;
    }
  }

  void EncodeStep(const TDirPlan& dir, const TStep& step) {
    text_ += CodeOf(kStepCodes, step.Kind);
    EncodeName(dir, step.From);
    if (step.Kind != TStepKind::Remove) EncodeName(dir, step.To);
    text_ += "\r\n";
  }

  void EncodeName(const TDirPlan& dir, TPlanName name) {
    name_.clear();
    AppendName(name_, dir, name);
    Field(text_, name_);
  }

  const TBoard& board_;
  const TPlan& plan_;
  const std::string folder_;
  TStage stage_ = TStage::Head;
  std::size_t dir_ = 0;
  std::size_t step_ = 0;
  bool dirBegun_ = false;
  std::uint64_t written_ = 0;
  std::string text_;
  std::string name_;
  TSha256 digest_;
};

bool ReadBoard(TReader& reader, TBoard& board) {
  const std::optional<std::string> key = reader.Word();
  std::optional<std::string> ini = reader.Bytes();
  if (!key || *key != "board" || !ini) return false;
  board.IniPath = std::move(*ini);
  if (!reader.AtLineEnd()) {
    const std::optional<std::string> volume = reader.Bytes();
    const std::optional<std::string> index = reader.Bytes();
    if (!volume || !index) return false;
    const std::optional<std::uint64_t> v = UnsignedOf(*volume);
    const std::optional<std::uint64_t> i = UnsignedOf(*index);
    if (!v || !i) return false;
    board.Folder = platform::TFileIdentity{*v, *i};
  }
  return reader.EndLine();
}

bool ReadChange(TReader& reader, TPlan& plan) {
  const std::optional<std::string> key = reader.Word();
  const std::optional<std::string> word = reader.SpacedWord();
  if (!key || *key != "change" || !word) return false;
  const std::optional<TChangeKind> kind = KindOf(kChangeCodes, *word);
  const std::optional<std::int32_t> number = reader.Integer(kMaxBulletins);
  const std::optional<std::int32_t> target = reader.Integer(kMaxBulletins);
  // Writing the index screens is about no one bulletin: its number is 0.
  if (!kind || !number || *number < (*kind == TChangeKind::Index ? 0 : 1) || !target) return false;
  plan.Kind = *kind;
  plan.Number = *number;
  plan.Target = *target;
  return reader.EndLine();
}

bool ReadDir(TReader& reader, TPlan& plan, const std::string& folder) {
  const std::optional<std::string> where = reader.SpacedWord();
  std::optional<std::string> dir = reader.Bytes();
  if (!where || !dir || dir->empty()) return false;
  if (*where == "here") {
    if (!StaysBelow(*dir)) return false;
    *dir = folder + *dir;
  } else if (*where != "full") {
    return false;
  }
  plan.Dirs.push_back(TDirPlan{std::move(*dir), {}, {}});
  return true;
}

bool ReadStep(TReader& reader, TStepKind kind, TPlan& plan) {
  if (plan.Dirs.empty()) return false;
  const std::optional<std::string_view> from = reader.BytesView();
  if (!from) return false;
  std::string_view to;
  if (kind != TStepKind::Remove) {
    const std::optional<std::string_view> given = reader.BytesView();
    if (!given) return false;
    to = *given;
  }
  const bool bulletins = IsPlanName(*from) && (kind == TStepKind::Remove || IsPlanName(to));
  if (!bulletins && !IsIndexScreenStep(kind, *from, to)) return false;
  AddStep(plan.Dirs.back(), kind, *from, to);
  return true;
}

std::optional<TJournal> ReadBody(std::string_view body, const std::string& iniPath) {
  TReader reader{body};
  if (body.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  reader.Pos = kMagic.size();
  TJournal journal;
  if (!reader.EndLine() || !ReadBoard(reader, journal.Board) || !ReadChange(reader, journal.Plan)) {
    return std::nullopt;
  }
  const std::string folder = BoardFolder(iniPath);
  while (!reader.AtEnd()) {
    const std::optional<std::string> key = reader.Word();
    if (!key) return std::nullopt;
    const std::optional<TStepKind> step = KindOf(kStepCodes, *key);
    const bool read = step ? ReadStep(reader, *step, journal.Plan)
                           : *key == "dir" && ReadDir(reader, journal.Plan, folder);
    if (!read || !reader.EndLine()) return std::nullopt;
  }
  return journal;
}

}  // namespace

std::string JournalPath(const std::string& iniPath) {
  return platform::ExtractFilePath(iniPath) + "quillpost.journal";
}

TBoard BoardOf(const std::string& iniPath) {
  return TBoard{platform::FullPath(iniPath), platform::DirectoryIdentity(BoardFolder(iniPath))};
}

bool IsSameBoard(const TBoard& recorded, const TBoard& here) {
  if (recorded.IniPath.empty()) return true;
  if (recorded.IniPath == here.IniPath) return true;
  return recorded.Folder && here.Folder && *recorded.Folder == *here.Folder;
}

TByteArray EncodeJournal(const TBoard& board, const TPlan& plan) {
  TJournalParts parts(board, plan);
  TByteArray bytes;
  for (std::string_view part = parts.Next(); !part.empty(); part = parts.Next())
    bytes.insert(bytes.end(), part.begin(), part.end());
  return bytes;
}

TByteArray EncodeJournal(const TJournal& journal) {
  return EncodeJournal(journal.Board, journal.Plan);
}

std::optional<TJournal> DecodeJournal(const TByteArray& bytes, const std::string& iniPath) {
  constexpr std::size_t kDigestLine = kDigestKey.size() + 64 + 2;
  if (bytes.size() < kDigestLine) return std::nullopt;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::size_t bodySize = bytes.size() - kDigestLine;
  const std::string_view digestLine = text.substr(bodySize);
  const std::string_view content = text.substr(0, bodySize);
  TSha256 digest;
  Sha256Add(digest, content);
  if (digestLine != std::string(kDigestKey) + Sha256Finish(digest) + "\r\n") return std::nullopt;
  if (content.substr(0, kOldMagic.size()) != kOldMagic) return ReadBody(content, iniPath);
  std::optional<TPlan> plan = DecodeJournalV1(content);
  if (!plan) return std::nullopt;
  return TJournal{TBoard{}, std::move(*plan)};
}

std::optional<TJournal> ReadJournal(const std::string& path, const std::string& iniPath) {
  const std::optional<TByteArray> bytes = platform::ReadWholeFile(path, kMaxJournalSize);
  if (!bytes) return std::nullopt;
  return DecodeJournal(*bytes, iniPath);
}

TStagedFile StageJournal(const std::string& path, const TBoard& board, const TPlan& plan) {
  TJournalParts parts(board, plan);
  return StageFileInParts(path, [&parts] { return parts.Next(); });
}

void WriteJournal(const std::string& path, const TBoard& board, const TPlan& plan) {
  CommitStagedFileDurably(StageJournal(path, board, plan));
}

namespace {

void RaiseUnlessGone(const std::string& path, const platform::TSysStatus& removed) {
  if (removed.IsFailed()) Raise("Cannot delete " + path + ": " + removed.Reason + ".");
}

}  // namespace

void RemoveJournal(const std::string& path) { RaiseUnlessGone(path, platform::RemoveFile(path)); }

void RemoveJournalDurably(const std::string& path) {
  RaiseUnlessGone(path, RemoveFileDurably(path));
}

}  // namespace quillpost
