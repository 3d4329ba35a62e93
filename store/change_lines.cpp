// SPDX-License-Identifier: MIT

#include "store/change_lines.h"

#include <string_view>

#include "text/strings.h"

namespace quillpost {

namespace {

// A kind's sentences, with {n} the change's number, {m} a move's target,
// {first}..{last} the bulletins a move shifted (in their new numbers),
// {change} and {subject} the first two columns. An empty Start is the
// common one; an empty Finished is Done. A deletion's own run ends with the
// short line that scripts have read since the first release; a later run
// that finishes one says what it did in every theme.
struct TSentences {
  TChangeKind Kind;
  std::string_view Change;
  std::string_view Subject;
  std::string_view Start;
  std::string_view Done;
  std::string_view Finished;
};

constexpr std::string_view kStart = "finishing the interrupted {change} of {subject}.";
constexpr std::string_view kUnfinished =
    "the {change} of {subject} is not finished; the next changing command finishes it.";
constexpr std::string_view kWaiting =
    "an interrupted {change} of {subject} is not finished; the next changing command "
    "finishes it.";

constexpr TSentences kTable[] = {
    {TChangeKind::Creation, "creation", "bulletin {n}", "", "bulletin {n} created in every theme.",
     ""},
    {TChangeKind::Deletion, "deletion", "bulletin {n}", "", "bulletin {n} deleted.",
     "bulletin {n} deleted in every theme; the bulletins above it renumbered."},
    {TChangeKind::Replacement, "replacement", "bulletin {n}", "",
     "bulletin {n} replaced in every theme.", ""},
    {TChangeKind::Move, "move", "bulletin {n}",
     "finishing the interrupted move of bulletin {n} to {m}.",
     "bulletin {n} is now bulletin {m}; bulletins {first}..{last} renumbered.", ""},
    {TChangeKind::Rendering, "rendering", "bulletins 1..{n}", "",
     "{n} bulletins rendered again in every theme.", ""},
    {TChangeKind::TakeBack, "creation", "bulletin {n}",
     "taking back the interrupted creation of bulletin {n}.",
     "bulletin {n} was not created; its files were removed.", ""},
    {TChangeKind::Index, "writing", "the index screens", "",
     "index screens written in every theme.", ""},
};

const TSentences& SentencesOf(TChangeKind kind) {
  for (const TSentences& row : kTable) {
    if (row.Kind == kind) return row;
  }
  return kTable[0];
}

std::string ValueOf(std::string_view key, const TPlan& plan) {
  const TSentences& row = SentencesOf(plan.Kind);
  const std::int32_t n = plan.Number;
  const std::int32_t m = plan.Target;
  if (key == "n") return DecimalText(n);
  if (key == "m") return DecimalText(m);
  if (key == "first") return DecimalText(n < m ? n : m + 1);
  if (key == "last") return DecimalText(n < m ? m - 1 : n);
  if (key == "change") return std::string(row.Change);
  return ChangeSubject(plan.Kind, n);
}

// The pattern with each {key} filled in.
std::string Filled(std::string_view pattern, const TPlan& plan) {
  std::string text;
  while (!pattern.empty()) {
    const std::size_t open = pattern.find('{');
    text.append(pattern.substr(0, open));
    if (open == std::string_view::npos) break;
    const std::size_t close = pattern.find('}', open);
    text += ValueOf(pattern.substr(open + 1, close - open - 1), plan);
    pattern.remove_prefix(close + 1);
  }
  return text;
}

std::string Line(std::string_view pattern, const TPlan& plan) {
  return "quillpost: " + Filled(pattern, plan);
}

}  // namespace

std::string ChangeWord(TChangeKind kind) { return std::string(SentencesOf(kind).Change); }

std::string ChangeSubject(TChangeKind kind, std::int32_t n) {
  return Filled(SentencesOf(kind).Subject, TPlan{kind, n, 0, {}});
}

std::string StartLine(const TPlan& plan) {
  const std::string_view own = SentencesOf(plan.Kind).Start;
  return Line(own.empty() ? kStart : own, plan);
}

std::string DoneLine(const TPlan& plan) { return Line(SentencesOf(plan.Kind).Done, plan); }

std::string FinishedLine(const TPlan& plan) {
  const TSentences& row = SentencesOf(plan.Kind);
  return Line(row.Finished.empty() ? row.Done : row.Finished, plan);
}

std::string UnfinishedLine(const TPlan& plan) { return Line(kUnfinished, plan); }

std::string WaitingLine(const TPlan& plan) { return Line(kWaiting, plan); }

}  // namespace quillpost
