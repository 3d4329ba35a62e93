// SPDX-License-Identifier: MIT

// A staged file: new content written in full under quillpost's temporary
// name beside its target (kTemporaryPrefix), flushed, and only then either
// committed (renamed to its target: placed where nothing stands, or over
// the file that stands there) or rolled back (removed). Every file of a run
// is staged this way: the bulletins and kept texts a change puts into
// place, a move's markers, the journal, the maker's templates.
//
// Every staged file is on one clean-up list of the process from the moment
// its temporary name may exist until it is committed or the list is handed
// over. A failure before a change's journal has its name rolls the list
// back, so nothing staged is left; once the journal has its name, the plan
// it records names the staged files, and the list is handed over to it
// (ForgetStagedFiles) without removing anything. An interruption before
// that point empties the list the same way as a failure: RollBackStagedFiles
// from the ordinary path, or VisitStagedFiles from a signal handler.
#pragma once

#include <string>

#include "base/bytes.h"
#include "platform/platform.h"

namespace quillpost {

struct TStagedNode;

struct TStagedFile {
  std::string Path;       // the target
  std::string Temporary;  // where the content waits, beside it
  TStagedNode* Node = nullptr;
};

// Writes the content for `path` under its temporary name, complete, and
// puts it on the clean-up list first. Its data is flushed at once (Now) or
// with every other file of the run in one FlushStagedFiles (InSet); its
// directory entry is the folder's flush. A leftover at the temporary name
// (of an earlier run, or anything planted there, a link itself and never
// its target) is removed before. Raises as platform::WriteNewFile.
TStagedFile StageFile(const std::string& path, const TByteArray& content,
                      platform::TDataFlush flush = platform::TDataFlush::Now);
// The same for bytes made a part at a time (the journal of a large change),
// flushed at once.
TStagedFile StageFileInParts(const std::string& path, const platform::TNextPart& nextPart);

// Flushes the data of every listed file staged InSet, together
// (platform::FlushFiles): what a change's journal must wait for. Raises
// naming the first file whose flush failed.
void FlushStagedFiles();

// Renames the staged file to its target and takes it off the list: Place
// never replaces what stands there, Replace renames over it in one step.
// Raises "Cannot create the file: <path>: <reason>" and leaves it listed.
enum class TCommit { Place, Replace };
void CommitStagedFile(const TStagedFile& file, TCommit commit);

// Removes every file on the list (not there is as good; one that cannot be
// removed is passed over: a failure is being reported already) and empties
// it.
void RollBackStagedFiles();

// Empties the list and removes nothing: the staged files now belong to the
// journal's plan, which puts them into place.
void ForgetStagedFiles();

// Whether anything is on the list.
bool HasStagedFiles();

// Calls `visit` with the temporary path of every file on the list, newest
// first. Allocates nothing, takes no lock and leaves the list as it is, so
// that a signal handler that interrupted the run can remove them (it may
// see a file the run has just committed, whose temporary name is gone).
void VisitStagedFiles(void (*visit)(const char* temporaryPath));

}  // namespace quillpost
