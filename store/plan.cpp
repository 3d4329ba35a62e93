// SPDX-License-Identifier: MIT

#include "store/plan.h"

#include <limits>

#include "base/error.h"
#include "store/naming.h"
#include "text/strings.h"

namespace quillpost {

namespace {

// A plan's directory holds a handful of shapes (a tail per variant, with
// and without the temporary prefix), and consecutive steps mostly share
// theirs: the last one found is asked first.
std::uint16_t ShapeOf(TDirPlan& dir, std::string_view head, std::string_view tail) {
  const auto matches = [&](const TNameShape& shape) {
    return shape.Head == head && shape.Tail == tail;
  };
  for (std::size_t i = dir.Shapes.size(); i-- > 0;) {
    if (matches(dir.Shapes[i])) return static_cast<std::uint16_t>(i);
  }
  if (dir.Shapes.size() > std::numeric_limits<std::uint16_t>::max()) {
    Raise("Too many different names in " + dir.Dir + " for one change.");
  }
  dir.Shapes.push_back(TNameShape{std::string(head), std::string(tail)});
  return static_cast<std::uint16_t>(dir.Shapes.size() - 1);
}

}  // namespace

TNameParts NamePartsOf(std::string_view name) {
  const std::size_t start = name.size() - WithoutTemporaryPrefix(name).size();
  const std::int32_t number = BulletinNumberOf(name.substr(start));
  if (number == 0) return TNameParts{name, 0, {}};
  const std::size_t head = start + kBulletinPrefix.size();
  return TNameParts{name.substr(0, head), number, name.substr(head + DecimalDigits(number))};
}

TDirPlan& DirPlanOf(TPlan& plan, const std::string& dir) {
  for (TDirPlan& own : plan.Dirs) {
    if (own.Dir == dir) return own;
  }
  plan.Dirs.push_back(TDirPlan{dir, {}, {}});
  return plan.Dirs.back();
}

TPlanName PlanNameOf(TDirPlan& dir, std::string_view name) {
  const TNameParts parts = NamePartsOf(name);
  return TPlanName{ShapeOf(dir, parts.Head, parts.Tail), static_cast<std::uint16_t>(parts.Number)};
}

TPlanName WithNumber(TPlanName name, std::int32_t number) {
  return TPlanName{name.Shape, static_cast<std::uint16_t>(number)};
}

void AddStep(TDirPlan& dir, TStepKind kind, TPlanName from, TPlanName to) {
  dir.Steps.push_back(TStep{kind, from, kind == TStepKind::Remove ? TPlanName{} : to});
}

void AddStep(TDirPlan& dir, TStepKind kind, std::string_view from, std::string_view to) {
  const TPlanName source = PlanNameOf(dir, from);
  AddStep(dir, kind, source, kind == TStepKind::Remove ? TPlanName{} : PlanNameOf(dir, to));
}

void AppendName(std::string& out, const TDirPlan& dir, TPlanName name) {
  const TNameShape& shape = dir.Shapes[name.Shape];
  out.append(shape.Head);
  if (name.Number == 0) return;
  AppendDecimal(out, name.Number);
  out.append(shape.Tail);
}

std::string NameText(const TDirPlan& dir, TPlanName name) {
  std::string text;
  AppendName(text, dir, name);
  return text;
}

bool IsTemporaryName(const TDirPlan& dir, TPlanName name) {
  return HasTemporaryPrefix(dir.Shapes[name.Shape].Head);
}

bool IsPlanName(std::string_view name) {
  if (name.find_first_of("/\\:") != std::string_view::npos) return false;
  return BulletinNumberOf(WithoutTemporaryPrefix(name)) != 0;
}

}  // namespace quillpost
