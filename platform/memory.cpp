// SPDX-License-Identifier: MIT

// The in-memory file system of memory.h, as a platform of its own.
#include "platform/memory.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/error.h"
#include "platform/input_line.h"
#include "platform/platform.h"

namespace quillpost::platform {

namespace memory {

namespace {

// What the disk may lose: entries of a directory until it is flushed (a
// directory made in it among them), the data of a file until it is
// flushed. Flushes only mark. A link is an entry of the new name's
// directory.
// SyncFiles: one barrier for the data of a whole set of files (FlushFiles).
enum class TOpKind { Create, Write, SyncFile, SyncFiles, Rename, Link, Remove, SyncDir, MakeDir };

struct TOp {
  TOpKind Kind;
  // Create, Rename and Link (from), Remove; SyncDir: the directory;
  // MakeDir: the directory made, without its delimiter, so that its folder
  // is the one whose flush keeps it.
  std::string Path;
  std::string To;           // Rename, Link
  int Inode = 0;            // Create, Write, SyncFile
  TByteArray Data;          // Write
  std::vector<int> Inodes;  // SyncFiles
};

// A disk as names pointing at files, so that a rename keeps a file's data.
struct TState {
  std::map<std::string, int> Names;
  std::map<int, TByteArray> Data;
  std::set<std::string> Dirs;
};

struct TMemory {
  TState Initial;
  TState Live;
  std::vector<TOp> Ops;
  int NextInode = 1;
  bool RenameByLink = false;
  std::string ExecutablePath;
  std::string Input;
  std::size_t InputPos = 0;
  TInputLineState InputLine;
  std::string Out;
};

TMemory& Memory() {
  static TMemory memory;
  return memory;
}

std::string DirOf(const std::string& path) { return ExtractFilePath(path); }

std::string AsDir(std::string dir) {
  if (!EndsWithDelimiter(dir)) dir.push_back('/');
  return dir;
}

void Apply(TState& state, const TOp& op) {
  switch (op.Kind) {
    case TOpKind::Create:
      state.Names[op.Path] = op.Inode;
      state.Data[op.Inode];
      break;
    case TOpKind::Write: state.Data[op.Inode] = op.Data; break;
    case TOpKind::Rename: {
      const auto from = state.Names.find(op.Path);
      if (from == state.Names.end()) break;
      const int inode = from->second;
      state.Names.erase(from);
      state.Names[op.To] = inode;
      break;
    }
    case TOpKind::Link: {
      const auto from = state.Names.find(op.Path);
      if (from != state.Names.end()) state.Names[op.To] = from->second;
      break;
    }
    case TOpKind::Remove: state.Names.erase(op.Path); break;
    case TOpKind::MakeDir: state.Dirs.insert(AsDir(op.Path)); break;
    case TOpKind::SyncFile:
    case TOpKind::SyncFiles:
    case TOpKind::SyncDir: break;
  }
}

void Record(TOp op) {
  Apply(Memory().Live, op);
  Memory().Ops.push_back(std::move(op));
}

// The first name of each file by its inode, as names are met in path order.
using TFirstNames = std::vector<const std::string*>;

// A name in a directory that the disk does not hold is lost with it.
TDisk DiskOf(const TState& state) {
  TDisk disk;
  disk.Dirs = state.Dirs;
  TFirstNames firstName(static_cast<std::size_t>(Memory().NextInode));
  for (const auto& [path, inode] : state.Names) {
    if (state.Dirs.count(DirOf(path)) == 0) continue;
    const auto data = state.Data.find(inode);
    disk.Files[path] = data == state.Data.end() ? TByteArray() : data->second;
    const std::string*& first = firstName[static_cast<std::size_t>(inode)];
    if (first) disk.Links[path] = *first;
    if (!first) first = &path;
  }
  return disk;
}

// For each op, the number of ops made once it is on disk whatever else is
// lost: the flush that reaches it and every op before it (a flush is on disk
// as soon as it is made); ops.size() + 1 for one that nothing flushes.
// Worked out once, so that every point of a long change costs a lookup.
std::vector<std::size_t> FlushPoints(const std::vector<TOp>& ops) {
  std::vector<std::string> dirs;
  for (const TOp& op : ops) {
    dirs.push_back(op.Kind == TOpKind::SyncDir ? op.Path
                   : op.Kind == TOpKind::Link  ? DirOf(op.To)
                                               : DirOf(op.Path));
  }
  std::vector<std::size_t> points(ops.size(), ops.size() + 1);
  for (std::size_t i = 0; i < ops.size(); ++i) {
    const TOp& op = ops[i];
    if (op.Kind == TOpKind::SyncFile || op.Kind == TOpKind::SyncFiles ||
        op.Kind == TOpKind::SyncDir) {
      points[i] = i + 1;
      continue;
    }
    for (std::size_t j = i + 1; j < ops.size(); ++j) {
      const TOp& later = ops[j];
      const bool reaches = op.Kind == TOpKind::Write
                               ? (later.Kind == TOpKind::SyncFile && later.Inode == op.Inode) ||
                                     (later.Kind == TOpKind::SyncFiles &&
                                      std::find(later.Inodes.begin(), later.Inodes.end(),
                                                op.Inode) != later.Inodes.end())
                               : later.Kind == TOpKind::SyncDir && later.Path == dirs[i];
      if (reaches) {
        points[i] = j + 1;
        break;
      }
    }
  }
  return points;
}

bool Exists(const std::string& path) { return Memory().Live.Names.count(path) > 0; }

void CreateWithData(const std::string& path, const TByteArray& bytes, TDataFlush flush) {
  const int inode = Memory().NextInode++;
  Record(TOp{TOpKind::Create, path, "", inode, {}, {}});
  Record(TOp{TOpKind::Write, "", "", inode, bytes, {}});
  if (flush == TDataFlush::Now) Record(TOp{TOpKind::SyncFile, "", "", inode, {}, {}});
}

}  // namespace

void Load(const TDisk& disk) {
  TMemory& memory = Memory();
  // Inodes count from 1 again: nothing of the previous record is kept.
  memory.NextInode = 1;
  memory.Initial = TState{};
  memory.Initial.Dirs = disk.Dirs;
  for (const auto& [path, data] : disk.Files) {
    const auto link = disk.Links.find(path);
    if (link != disk.Links.end() && memory.Initial.Names.count(link->second) > 0) {
      memory.Initial.Names[path] = memory.Initial.Names[link->second];
      continue;
    }
    const int inode = memory.NextInode++;
    memory.Initial.Names[path] = inode;
    memory.Initial.Data[inode] = data;
  }
  memory.Live = memory.Initial;
  memory.Ops.clear();
}

TDisk Live() { return DiskOf(Memory().Live); }

std::size_t OperationCount() { return Memory().Ops.size(); }

namespace {

// What the disk shows of a state (its names and their files' bytes), hashed
// without building it: most of the states a long change may leave show
// what another one does.
std::size_t HashOfState(const TState& state) {
  std::size_t hash = 0;
  for (const auto& [path, inode] : state.Names) {
    hash = hash * 1000003 ^ std::hash<std::string>{}(path);
    const auto data = state.Data.find(inode);
    const std::string_view bytes =
        data == state.Data.end()
            ? std::string_view()
            : std::string_view(reinterpret_cast<const char*>(data->second.data()),
                               data->second.size());
    hash = hash * 1000003 ^ std::hash<std::string_view>{}(bytes);
  }
  return hash;
}

// Whether the disk holds what the state shows, its names of one file
// included.
bool Shows(const TState& state, const TDisk& disk) {
  if (state.Names.size() != disk.Files.size() || state.Dirs != disk.Dirs) return false;
  auto file = disk.Files.begin();
  TFirstNames firstName(static_cast<std::size_t>(Memory().NextInode));
  std::size_t links = 0;
  for (const auto& [path, inode] : state.Names) {
    if (file->first != path) return false;
    const auto data = state.Data.find(inode);
    if (data == state.Data.end() ? !file->second.empty() : data->second != file->second)
      return false;
    const std::string*& first = firstName[static_cast<std::size_t>(inode)];
    if (first) {
      const auto link = disk.Links.find(path);
      if (link == disk.Links.end() || link->second != *first) return false;
      ++links;
    } else {
      first = &path;
    }
    ++file;
  }
  return links == disk.Links.size();
}

}  // namespace

std::vector<TDisk> CrashStates() {
  const std::vector<TOp>& ops = Memory().Ops;
  const std::vector<std::size_t> flushAt = FlushPoints(ops);
  // Which ops survive, a bit each: many points keep the same ones.
  std::set<std::string> seen;
  std::unordered_multimap<std::size_t, std::size_t> shown;  // by HashOfState, into states
  std::vector<TDisk> states;
  for (std::size_t done = 0; done <= ops.size(); ++done) {
    std::vector<bool> flushed(done);
    std::size_t unflushed = 0;
    for (std::size_t i = 0; i < done; ++i) {
      flushed[i] = flushAt[i] <= done;
      if (!flushed[i]) ++unflushed;
    }
    for (std::size_t kept = 0; kept <= unflushed; ++kept) {
      std::vector<bool> survives(done);
      std::string key((ops.size() + 7) / 8, '\0');
      std::size_t taken = 0;
      for (std::size_t i = 0; i < done; ++i) {
        survives[i] = flushed[i] || taken++ < kept;
        if (survives[i]) key[i / 8] = static_cast<char>(key[i / 8] | (1 << (i % 8)));
      }
      if (!seen.insert(key).second) continue;
      TState state = Memory().Initial;
      for (std::size_t i = 0; i < done; ++i) {
        if (survives[i]) Apply(state, ops[i]);
      }
      const std::size_t hash = HashOfState(state);
      const auto [first, last] = shown.equal_range(hash);
      bool known = false;
      for (auto same = first; same != last && !known; ++same)
        known = Shows(state, states[same->second]);
      if (known) continue;
      shown.emplace(hash, states.size());
      states.push_back(DiskOf(state));
    }
  }
  return states;
}

void SetRenameByLink(bool byLink) { Memory().RenameByLink = byLink; }

void SetExecutablePath(const std::string& path) { Memory().ExecutablePath = path; }

void SetInput(const std::string& input) {
  Memory().Input = input;
  Memory().InputPos = 0;
  Memory().InputLine = {};
  Memory().Out.clear();
}

const std::string& Out() { return Memory().Out; }

}  // namespace memory

using memory::Memory;

// ---- Process --------------------------------------------------------------

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

std::string ExecutablePath() { return Memory().ExecutablePath; }

// ---- Console --------------------------------------------------------------

void PrepareConsole() {}

void WriteOutLine(std::string_view line) { WriteOutLine({TConsoleSpan{line}}); }

void WriteOutLine(std::initializer_list<TConsoleSpan> spans) {
  for (const TConsoleSpan& span : spans) Memory().Out += span.Text;
  Memory().Out += "\r\n";
}

void WriteOutLine(const std::vector<TConsoleSpan>& spans) {
  for (const TConsoleSpan& span : spans) Memory().Out += span.Text;
  Memory().Out += "\r\n";
}

void PrepareScreenOutput() {}

void WriteErrLine(std::string_view) {}

void FlushOut() {}

bool OutputReaderGone() { return false; }

std::string ReadInputLine() {
  memory::TMemory& state = Memory();
  return TakeInputLine(state.InputLine, [&state] {
    if (state.InputPos == state.Input.size()) return -1;
    return static_cast<int>(static_cast<unsigned char>(state.Input[state.InputPos++]));
  });
}

std::optional<TByteArray> ReadStandardInput(std::uint64_t maxSize) {
  memory::TMemory& state = Memory();
  const std::string rest = state.Input.substr(state.InputPos);
  state.InputPos = state.Input.size();
  if (rest.size() > maxSize) return std::nullopt;
  return TByteArray(rest.begin(), rest.end());
}

// The file system in memory has no terminal, and nothing interrupts it.
bool OutIsTerminal() { return false; }
void ShowProgress(std::string_view) {}
void WatchInterrupts(std::string_view) {}
bool InterruptRequested() { return false; }

std::string NarrowFromUtf16(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

// ---- Files ----------------------------------------------------------------

// Nothing here keeps a file from being looked at: there or not.
bool MayWriteInFolder(const std::string&) { return true; }

TSysStatus FileStatus(const std::string& path) {
  if (memory::Exists(path)) return TSysStatus{};
  return TSysStatus{TSysStatus::TKind::Missing, {}};
}

std::optional<TByteArray> ReadWholeFile(const std::string& path, std::uint64_t maxSize) {
  const auto name = Memory().Live.Names.find(path);
  if (name == Memory().Live.Names.end()) {
    RaiseOpenFailure(path, "No such file or directory");
  }
  const TByteArray& data = Memory().Live.Data[name->second];
  if (data.size() > maxSize) return std::nullopt;
  return data;
}

bool ReadListedFile(const std::string& path, std::uint64_t maxSize, TFileBuffer& buffer) {
  const std::optional<TByteArray> data = ReadWholeFile(path, maxSize);
  if (!data) return false;
  buffer.Size = 0;
  if (buffer.Capacity < data->size()) GrowFileBuffer(buffer, data->size());
  if (!data->empty()) std::memcpy(buffer.Storage.get(), data->data(), data->size());
  buffer.Size = data->size();
  return true;
}

void WriteNewFileInParts(const std::string& path, const TNextPart& nextPart, TDataFlush flush) {
  TByteArray bytes;
  for (std::string_view part = nextPart(); !part.empty(); part = nextPart())
    bytes.insert(bytes.end(), part.begin(), part.end());
  if (memory::Exists(path)) RaiseOpenFailure(path, "File exists");
  if (Memory().Live.Dirs.count(memory::DirOf(path)) == 0) {
    RaiseOpenFailure(path, "No such file or directory");
  }
  memory::CreateWithData(path, bytes, flush);
}

void WriteNewFile(const std::string& path, const TByteArray& bytes) {
  WriteNewFileInParts(path, OnePart(bytes));
}

// One recorded barrier for the whole set: the power-loss states see every
// file's data reach the disk at that one point, and none before it. It is
// no barrier of names: the folders are flushed after it, as by a pool.
bool FlushFiles(const std::vector<std::string>& paths) {
  if (paths.empty()) return true;
  std::vector<int> inodes;
  for (const std::string& path : paths) {
    const auto found = Memory().Live.Names.find(path);
    if (found == Memory().Live.Names.end()) Raise("Cannot write " + path + ": No such file.");
    inodes.push_back(found->second);
  }
  memory::Record(memory::TOp{memory::TOpKind::SyncFiles, "", "", 0, {}, std::move(inodes)});
  return false;
}

TSysStatus RemoveFile(const std::string& path) {
  if (!memory::Exists(path)) return TSysStatus{TSysStatus::TKind::Missing, {}};
  memory::Record(memory::TOp{memory::TOpKind::Remove, path, "", 0, {}, {}});
  return TSysStatus{};
}

TSysStatus RenameNoReplace(const std::string& from, const std::string& to) {
  if (!memory::Exists(from)) return TSysStatus{TSysStatus::TKind::Missing, {}};
  if (memory::Exists(to) || Memory().Live.Dirs.count(to + "/") > 0) {
    return TSysStatus{TSysStatus::TKind::Failed, "File exists"};
  }
  if (Memory().RenameByLink) {
    memory::Record(memory::TOp{memory::TOpKind::Link, from, to, 0, {}, {}});
    memory::Record(memory::TOp{memory::TOpKind::Remove, from, "", 0, {}, {}});
    return TSysStatus{};
  }
  memory::Record(memory::TOp{memory::TOpKind::Rename, from, to, 0, {}, {}});
  return TSysStatus{};
}

// One recorded rename whatever stood at `to`: a disk after a power loss
// has the old file there or the new one.
TSysStatus RenameReplacing(const std::string& from, const std::string& to) {
  if (!memory::Exists(from)) return TSysStatus{TSysStatus::TKind::Missing, {}};
  memory::Record(memory::TOp{memory::TOpKind::Rename, from, to, 0, {}, {}});
  return TSysStatus{};
}

// Nothing recorded: the file is gone again before any flush, so no state
// after a power loss holds it.
TSysStatus ProbeNewFile(const std::string& path) {
  if (memory::Exists(path)) return TSysStatus{TSysStatus::TKind::Failed, "File exists"};
  if (Memory().Live.Dirs.count(memory::DirOf(path)) == 0)
    return TSysStatus{TSysStatus::TKind::Missing, {}};
  return TSysStatus{};
}

TSysStatus MakeDirectory(const std::string& dir) {
  const std::string key = memory::AsDir(dir);
  const std::string bare = key.substr(0, key.size() - 1);
  if (memory::Exists(bare) || Memory().Live.Dirs.count(key) > 0) {
    return TSysStatus{TSysStatus::TKind::Failed, "File exists"};
  }
  if (Memory().Live.Dirs.count(memory::DirOf(bare)) == 0) {
    return TSysStatus{TSysStatus::TKind::Failed, "No such file or directory"};
  }
  memory::Record(memory::TOp{memory::TOpKind::MakeDir, bare, "", 0, {}, {}});
  return TSysStatus{};
}

TFlushStatus SyncDirectory(const std::string& dir) {
  memory::Record(memory::TOp{memory::TOpKind::SyncDir, memory::AsDir(dir), "", 0, {}, {}});
  return TFlushStatus{};
}

TSysStatus VisitDirectory(const std::string& dir, const TDirVisitor& visit) {
  const std::string key = memory::AsDir(dir);
  if (Memory().Live.Dirs.count(key) == 0) return TSysStatus{TSysStatus::TKind::Missing, {}};
  for (const auto& [path, inode] : Memory().Live.Names) {
    if (memory::DirOf(path) == key) visit({FileNameOf(path), false, true});
  }
  for (const std::string& sub : Memory().Live.Dirs) {
    if (sub.size() > key.size() && sub.compare(0, key.size(), key) == 0 &&
        sub.find('/', key.size()) == sub.size() - 1) {
      visit({std::string_view(sub).substr(key.size(), sub.size() - key.size() - 1), true, false});
    }
  }
  return TSysStatus{};
}

std::optional<TFileIdentity> DirectoryIdentity(const std::string& dir) {
  const std::string key = memory::AsDir(dir);
  if (Memory().Live.Dirs.count(key) == 0) return std::nullopt;
  return TFileIdentity{0, std::hash<std::string>{}(key)};
}

// The disk in memory holds files and folders only.
bool IsRegularFileEntry(const std::string& path) { return memory::Exists(path); }

std::optional<TFileIdentity> EntryIdentity(const std::string& path) {
  const auto found = Memory().Live.Names.find(path);
  if (found == Memory().Live.Names.end()) return std::nullopt;
  return TFileIdentity{1, static_cast<std::uint64_t>(found->second)};
}

// ---- Locks ----------------------------------------------------------------

// One process on one disk: every lock is there for the taking.
TLockStatus LockFile(const std::string&, TLockKind, TLockMode, bool) { return TLockStatus{}; }

void SetLockNote(TFileLock, std::string_view) {}

void UnlockFile(TFileLock) {}

// ---- Paths ----------------------------------------------------------------

bool SameFileName(std::string_view a, std::string_view b) { return a == b; }

// Relative paths are taken from the root; "." and ".." resolved lexically.
std::string FullPath(const std::string& path) { return ResolveFromRoot(path); }

// No links in memory.
std::string ResolvedPath(const std::string& path) { return FullPath(path); }

}  // namespace quillpost::platform
