// SPDX-License-Identifier: MIT

#include "files/staged.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "base/error.h"
#include "files/atomic.h"

namespace quillpost {

// One entry of the clean-up list. The list is pushed at its head and only
// ever cut whole, so a walk from the head that interrupts the run sees
// either the list before a change or after it, never half a node.
struct TStagedNode {
  std::string Temporary;
  std::atomic<bool> Listed{true};
  TStagedNode* Next = nullptr;
  bool InSet = false;  // its data waits for FlushStagedFiles
};

namespace {

std::atomic<TStagedNode*> gHead{nullptr};

TStagedNode* List(const std::string& temporary, platform::TDataFlush flush) {
  auto* node = new TStagedNode{temporary, {}, gHead.load(), flush == platform::TDataFlush::InSet};
  node->Listed.store(true);
  gHead.store(node);
  return node;
}

// The whole list taken off at once, then freed.
TStagedNode* Cut() { return gHead.exchange(nullptr); }

void Free(TStagedNode* node) {
  while (node != nullptr) {
    TStagedNode* next = node->Next;
    delete node;
    node = next;
  }
}

TStagedFile Stage(const std::string& path, const platform::TNextPart& nextPart,
                  platform::TDataFlush flush) {
  TStagedFile file{path, TemporaryFileName(path), nullptr};
  static_cast<void>(platform::RemoveFile(file.Temporary));
  file.Node = List(file.Temporary, flush);
  platform::WriteNewFileInParts(file.Temporary, nextPart, flush);
  return file;
}

}  // namespace

TStagedFile StageFile(const std::string& path, const TByteArray& content,
                      platform::TDataFlush flush) {
  return Stage(path, platform::OnePart(content), flush);
}

TStagedFile StageFileInParts(const std::string& path, const platform::TNextPart& nextPart) {
  return Stage(path, nextPart, platform::TDataFlush::Now);
}

// In the order they were staged: the list holds the newest first. The
// folders follow the data, each once, unless the barrier was of whole file
// systems, which wrote the new names with everything else.
void FlushStagedFiles() {
  std::vector<std::string> paths;
  for (TStagedNode* node = gHead.load(); node != nullptr; node = node->Next) {
    if (node->Listed.load() && node->InSet) paths.push_back(node->Temporary);
  }
  std::reverse(paths.begin(), paths.end());
  if (platform::FlushFiles(paths)) return;
  std::vector<std::string> dirs;
  for (const std::string& path : paths) dirs.push_back(platform::ExtractFilePath(path));
  SyncDirectories(dirs);
}

void CommitStagedFile(const TStagedFile& file, TCommit commit) {
  const platform::TSysStatus moved = commit == TCommit::Place
                                         ? platform::RenameNoReplace(file.Temporary, file.Path)
                                         : platform::RenameReplacing(file.Temporary, file.Path);
  if (moved.IsMissing())
    Raise("Cannot create the file: " + file.Path + ": " + file.Temporary + " is not there");
  if (moved.IsFailed()) Raise("Cannot create the file: " + file.Path + ": " + moved.Reason);
  if (file.Node != nullptr) file.Node->Listed.store(false);
}

void RollBackStagedFiles() {
  TStagedNode* list = Cut();
  for (TStagedNode* node = list; node != nullptr; node = node->Next) {
    if (node->Listed.load()) static_cast<void>(platform::RemoveFile(node->Temporary));
  }
  Free(list);
}

void ForgetStagedFiles() { Free(Cut()); }

bool HasStagedFiles() {
  for (TStagedNode* node = gHead.load(); node != nullptr; node = node->Next) {
    if (node->Listed.load()) return true;
  }
  return false;
}

void VisitStagedFiles(void (*visit)(const char* temporaryPath)) {
  for (TStagedNode* node = gHead.load(); node != nullptr; node = node->Next) {
    if (node->Listed.load()) visit(node->Temporary.c_str());
  }
}

}  // namespace quillpost
