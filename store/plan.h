// SPDX-License-Identifier: MIT

// A change of the board as a plan: every file operation a command will
// make, in order, grouped by directory, known whole before the first of
// them. The journal records the plan before its first step; one executor
// (store/execute.h) runs it, and the next run, finding the journal of one
// that was cut short, runs the rest of the same plan. A command that changes
// the board only makes a plan; it never changes a bulletin file itself.
//
// Each directory's steps run in order, and how far a directory got is read
// off the names it holds, so a directory must pass through states that the
// names present tell apart. A removal may be made again (a name already
// gone is as good as removed, and a name removed while another program
// holds the file may linger), so a removed name is not compared before its
// step; every other name is. Every file a plan puts into place is prepared
// first, complete and durable, under quillpost's temporary name, and the
// step only renames it:
//
//   new N        Place   .quillpost-tmp.bulletN<tail> -> bulletN<tail>
//   replace N    Replace .quillpost-tmp.bulletN<tail> -> bulletN<tail>
//   delete N     Remove every entry of N, then Rename bullet<k+1> -> bullet<k>
//   move N to M  the content of bulletN prepared under the free temporary
//                name of bulletM; Remove bulletN, Rename the numbers between
//                by one, Place the temporary name -> bulletM. (Renaming
//                bulletN itself to the free name and back at the end would
//                begin and end with the same names, which no listing tells
//                apart; the prepared copy is there only at the start.)
//   render all   Replace for every existing file, Place for every missing one
//
// A deletion of the first of 999 bulletins is some 36,000 renames, so a
// step holds its names as numbers: which of the directory's few name shapes
// (the spelling around the number, as found: "bullet" + ".ans", "BULLET" +
// ".ANS", ".quillpost-tmp.bullet" + ".c132.ans") and the bulletin number.
// Names are spelled out only when a step is made or written down.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillpost {

enum class TStepKind : std::uint8_t {
  Place,    // rename From to To, never replacing: To is free
  Replace,  // rename From over To, which exists
  Rename,   // rename From to To, never replacing: To is free
  Remove,   // remove From (To is none); already gone counts as removed
};

// A name of a directory's plan: the shape's Head, the number in decimal,
// the shape's Tail. A name with no bulletin number in it (Number 0) is its
// shape's Head alone.
struct TPlanName {
  std::uint16_t Shape = 0;
  std::uint16_t Number = 0;
  friend bool operator==(const TPlanName&, const TPlanName&) = default;
};

struct TNameShape {
  std::string Head;  // up to the number: "bullet", "BULLET", ".quillpost-tmp.bullet"
  std::string Tail;  // after it: ".ans", ".C132.ANS", ""
};

struct TStep {
  TStepKind Kind = TStepKind::Remove;
  TPlanName From;
  TPlanName To;  // none for a Remove
};

struct TDirPlan {
  std::string Dir;  // as the configuration resolves it, ending in a delimiter
  std::vector<TStep> Steps;
  std::vector<TNameShape> Shapes;  // what the steps' names refer to
};

// What a plan does, for the lines about it (store/change_lines.h); the
// steps alone decide what
// happens to the files.
// Index: the index screens written from the bulletins as they are.
enum class TChangeKind { Creation, Deletion, Replacement, Move, Rendering, TakeBack, Index };

struct TPlan {
  TChangeKind Kind = TChangeKind::Creation;
  std::int32_t Number = 0;  // the bulletin the change is about (1..999)
  std::int32_t Target = 0;  // a move's new number; 0 for the others
  std::vector<TDirPlan> Dirs;
};

// The plan's directory for dir, added at the end when it has none yet.
TDirPlan& DirPlanOf(TPlan& plan, const std::string& dir);

// Adds a step at the end of the directory's steps; `to` is "" for a
// Remove. Names without directory, of bulletin form or quillpost's
// temporary names of them (any other name is kept as it is).
void AddStep(TDirPlan& dir, TStepKind kind, std::string_view from, std::string_view to = {});
void AddStep(TDirPlan& dir, TStepKind kind, TPlanName from, TPlanName to = {});

// A name cut around its bulletin number: "BULLET", 12, ".ANS"; a name
// with none (Number 0) is all Head.
struct TNameParts {
  std::string_view Head;
  std::int32_t Number = 0;
  std::string_view Tail;
};
TNameParts NamePartsOf(std::string_view name);

// The directory's name for these bytes, its shape added when new. Raises
// when a directory would need more than 65,535 shapes.
TPlanName PlanNameOf(TDirPlan& dir, std::string_view name);

// The same name with another number (1..999): bullet5.ans -> bullet4.ans.
TPlanName WithNumber(TPlanName name, std::int32_t number);

// The name spelled out, or appended to `out`.
std::string NameText(const TDirPlan& dir, TPlanName name);
void AppendName(std::string& out, const TDirPlan& dir, TPlanName name);

// Whether the name begins with quillpost's temporary prefix.
bool IsTemporaryName(const TDirPlan& dir, TPlanName name);

// Whether the name is of bulletin form (1..999) or quillpost's temporary
// name of one, with no delimiter in it: the only names a plan read from a
// journal may touch.
bool IsPlanName(std::string_view name);

}  // namespace quillpost
