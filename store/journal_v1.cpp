// SPDX-License-Identifier: MIT

// The 0.3.0 format:
//
//   quillpost-journal 1
//   deletion 3 12                  (kind, number, count)
//   theme 7:Default
//   variant 14:/bbs/text/dark/ 4:.ans 5 9   (dir, tail, numbers it lacked)
//   entries 14:/bbs/text/dark/ 11:bullet3.ans 11:bullet3.bak
#include "store/journal_v1.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "files/atomic.h"
#include "store/journal_reader.h"
#include "store/naming.h"
#include "store/store.h"

namespace quillpost {

namespace {

using journal::TReader;

struct TOldVariant {
  std::string Dir;
  std::string Tail;
  std::vector<std::int32_t> Lacking;
};

struct TOldEntries {
  std::string Dir;
  std::vector<std::string> Names;
};

struct TOldTheme {
  std::vector<TOldVariant> Variants;
  std::vector<TOldEntries> Doomed;
};

struct TOldJournal {
  bool Deletion = true;
  std::int32_t Number = 0;
  std::int32_t Count = 0;
  std::vector<TOldTheme> Themes;
};

bool ReadVariant(TReader& reader, TOldTheme& theme) {
  std::optional<std::string> dir = reader.Bytes();
  std::optional<std::string> tail = reader.Bytes();
  if (!dir || !tail || tail->find_first_of("/\\:") != std::string::npos) return false;
  TOldVariant variant{std::move(*dir), std::move(*tail), {}};
  while (!reader.AtLineEnd()) {
    const std::optional<std::int32_t> lacking = reader.Integer(kMaxBulletins);
    if (!lacking) return false;
    variant.Lacking.push_back(*lacking);
  }
  theme.Variants.push_back(std::move(variant));
  return true;
}

bool ReadEntries(TReader& reader, TOldTheme& theme) {
  std::optional<std::string> dir = reader.Bytes();
  if (!dir) return false;
  TOldEntries entries{std::move(*dir), {}};
  while (!reader.AtLineEnd()) {
    std::optional<std::string> name = reader.Bytes();
    if (!name || !IsPlanName(*name)) return false;
    entries.Names.push_back(std::move(*name));
  }
  theme.Doomed.push_back(std::move(entries));
  return true;
}

bool ReadHead(TReader& reader, TOldJournal& old) {
  const std::optional<std::string> kind = reader.Word();
  if (!kind || (*kind != "deletion" && *kind != "creation")) return false;
  old.Deletion = *kind == "deletion";
  const std::optional<std::int32_t> number = reader.Integer(kMaxBulletins);
  const std::optional<std::int32_t> count = reader.Integer(kMaxBulletins);
  if (!number || !count || *number < 1 || !reader.EndLine()) return false;
  old.Number = *number;
  old.Count = *count;
  return old.Deletion ? *number <= *count : *count == *number - 1;
}

std::optional<TOldJournal> ReadOld(std::string_view body) {
  constexpr std::string_view kMagic = "quillpost-journal 1";
  TReader reader{body};
  if (body.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  reader.Pos = kMagic.size();
  TOldJournal old;
  if (!reader.EndLine() || !ReadHead(reader, old)) return std::nullopt;
  while (!reader.AtEnd()) {
    const std::optional<std::string> key = reader.Word();
    if (!key) return std::nullopt;
    if (*key == "theme") {
      if (!reader.Bytes()) return std::nullopt;
      old.Themes.emplace_back();
    } else if (old.Themes.empty()) {
      return std::nullopt;
    } else if (*key == "variant") {
      if (!ReadVariant(reader, old.Themes.back())) return std::nullopt;
    } else if (*key == "entries") {
      if (!ReadEntries(reader, old.Themes.back())) return std::nullopt;
    } else {
      return std::nullopt;
    }
    if (!reader.EndLine()) return std::nullopt;
  }
  return old;
}

bool Lacks(const TOldVariant& variant, std::int32_t k) {
  return std::find(variant.Lacking.begin(), variant.Lacking.end(), k) != variant.Lacking.end();
}

// The order 0.3.0 made them in: per theme, its removals, then number by
// number, variant by variant, the renames of the variants' own files.
TPlan OldDeletionPlan(const TOldJournal& old) {
  TPlan plan{TChangeKind::Deletion, old.Number, 0, {}};
  for (const TOldTheme& theme : old.Themes) {
    for (const TOldEntries& doomed : theme.Doomed) {
      TDirPlan& dir = DirPlanOf(plan, doomed.Dir);
      for (const std::string& name : doomed.Names) AddStep(dir, TStepKind::Remove, name);
    }
    for (std::int32_t k = old.Number; k < old.Count; ++k) {
      for (const TOldVariant& variant : theme.Variants) {
        if (Lacks(variant, k + 1)) continue;
        AddStep(DirPlanOf(plan, variant.Dir), TStepKind::Rename, BulletinName(k + 1, variant.Tail),
                BulletinName(k, variant.Tail));
      }
    }
  }
  return plan;
}

TPlan TakeBackPlan(const TOldJournal& old) {
  TPlan plan{TChangeKind::TakeBack, old.Number, 0, {}};
  for (const TOldTheme& theme : old.Themes) {
    for (const TOldVariant& variant : theme.Variants) {
      const std::string name = BulletinName(old.Number, variant.Tail);
      TDirPlan& dir = DirPlanOf(plan, variant.Dir);
      AddStep(dir, TStepKind::Remove, name);
      AddStep(dir, TStepKind::Remove, TemporaryName(name));
    }
  }
  return plan;
}

}  // namespace

std::optional<TPlan> DecodeJournalV1(std::string_view body) {
  const std::optional<TOldJournal> old = ReadOld(body);
  if (!old) return std::nullopt;
  return old->Deletion ? OldDeletionPlan(*old) : TakeBackPlan(*old);
}

}  // namespace quillpost
