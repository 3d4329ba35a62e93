// SPDX-License-Identifier: MIT

#include "store/plan.h"

#include <string_view>

#include "store/naming.h"
#include "text/strings.h"

namespace quillpost {

TDirPlan& DirPlanOf(TPlan& plan, const std::string& dir) {
  for (TDirPlan& own : plan.Dirs) {
    if (own.Dir == dir) return own;
  }
  plan.Dirs.push_back(TDirPlan{dir, {}});
  return plan.Dirs.back();
}

std::string ChangeWord(TChangeKind kind) {
  switch (kind) {
    case TChangeKind::Deletion: return "deletion";
    case TChangeKind::Replacement: return "replacement";
    case TChangeKind::Move: return "move";
    case TChangeKind::Rendering: return "rendering";
    case TChangeKind::Creation:
    case TChangeKind::TakeBack: break;
  }
  return "creation";
}

std::string ChangeSubject(TChangeKind kind, std::int32_t n) {
  if (kind == TChangeKind::Rendering) return "bulletins 1.." + DecimalText(n);
  return "bulletin " + DecimalText(n);
}

bool IsPlanName(const std::string& name) {
  constexpr std::string_view kTemporary = ".quillpost-tmp.";
  if (name.find_first_of("/\\:") != std::string::npos) return false;
  std::string_view bare = name;
  if (bare.substr(0, kTemporary.size()) == kTemporary) bare.remove_prefix(kTemporary.size());
  return BulletinNumberOf(bare) != 0;
}

}  // namespace quillpost
