// SPDX-License-Identifier: MIT

// The kept texts (store/texts.h) in the changes. Their folder is one more
// directory of every plan (store/board_dirs.h), after the themes'
// directories, and its steps come from the same order as a theme folder's,
// with the one tail ".txt": the executor, the journal and the recovery
// know nothing of texts. What is left here is what only texts need: their
// bytes staged, new's take-back of its text, and the folder no theme may
// share.
//
// The kept text of bulletin k is the file that KeptTextName (store/naming.h)
// finds: bullet<k>.txt in any ASCII letter case, as a bulletin's own file.
// A bulletin made before kept texts, or by hand, has none, and gets no
// step; the folder's other entries are left alone, and it is in no theme's
// sync check.
//
//   new N        Place   .quillpost-tmp.bulletN.txt -> bulletN.txt, or
//                Replace over a stale bulletN.txt (a number that has no
//                bulletin: the folder is quillpost's own)
//   replace N    the same: N's text replaced, or placed if it had none
//   delete N     Remove bulletN.txt, Rename bullet<k+1>.txt -> bullet<k>.txt
//   move N to M  as a theme's directory (store/moving.h): N's text to its
//                temporary name, the marker renamed, the texts between
//                shifted, the temporary name to bulletM.txt, the marker
//                removed
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/bytes.h"
#include "config/themes.h"
#include "store/plan.h"
#include "store/store.h"

namespace quillpost {

// What a creation or a replacement puts into place, before its journal: the
// folder made when it is not there (its parent flushed), the text's bytes
// staged (files/staged.h) for every name the plan places or replaces in the
// folder, and the folder's entries flushed.
void PrepareKeptText(const TPlan& plan, const std::string& iniPath, const TByteArray& text);

// new's take-back of its kept text. A text that the plan put into place
// goes back under its temporary name and the folder is flushed, so that the
// folder stands at the plan's first point again; a text put over a stale
// one stays (what it replaced is gone, and a text of a number without a
// bulletin means nothing), which is the plan's last point there. False when
// the text cannot go back: the board then stays at a point of the plan, and
// its journal must stay too.
bool UnplaceKeptText(const TPlan& plan, const std::string& iniPath);

// Raises when a variant of a theme keeps its bulletins in the folder of the
// kept texts: the texts would be renamed as that theme's bulletins, and its
// bulletins as texts.
void CheckNoThemeInKeptTexts(const TThemeArr& themes, const std::string& iniPath);

}  // namespace quillpost
