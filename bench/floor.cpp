// SPDX-License-Identifier: MIT

// The floor of each quillpost command: a program that makes only the system
// calls the command's result cannot do without, so that the benchmark can
// say how close quillpost comes to the cost of the I/O itself.
//
//   quillpost_floor list   INI VARIANTS DIR...
//   quillpost_floor new    INI VARIANTS TEXTFILE DIR...
//   quillpost_floor delete INI VARIANTS DIR...     (reads "<n>\n<yes>\n" on stdin)
//   quillpost_floor replace INI VARIANTS N TEXTFILE DIR...   (reads "<yes>\n")
//   quillpost_floor move   INI VARIANTS N M DIR...
//   quillpost_floor rerender INI VARIANTS TEXTDIR DIR...     (reads "<yes>\n")
//   quillpost_floor rerender-per-file INI VARIANTS TEXTDIR DIR...   (the same)
//   quillpost_floor index  INI VARIANTS DIR...
//   quillpost_floor none   INI VARIANTS DIR...
//
// Each DIR is one theme's folder holding all its variants (as the benchmark
// board has them). Every command reads the configuration file once and lists
// each folder once, with getdents64 into one large buffer; the bulletin
// numbers come from those listings.
//   list    reads the file of every bulletin of every theme (the title):
//           open, read, close, nothing asked about the file first.
//   new     reads the text and every template, then per file creates the
//           temporary file exclusively and writes it; one barrier for them
//           all (a syncfs per file system), fsyncs each folder; after the
//           journal renames each into place without replacing; then fsyncs
//           each folder once.
//   delete  reads every title (the prompt), the answer, then per theme
//           unlinks the files of bulletin n and renames every later file of
//           every variant one number down without replacing; then fsyncs
//           each folder once.
//   replace reads the text, every template and the title of bulletin N, the
//           answer, then per file creates the temporary file exclusively
//           and writes it, one barrier for them all, fsyncs each folder;
//           after the journal it
//           renames every temporary file over its bulletin, then fsyncs
//           each folder once.
//   move    creates and fsyncs a marker file in each folder, fsyncs each
//           folder; after the journal, per folder: renames the files of N to
//           temporary names, the marker to its second name, the files
//           between one number on, the temporary names to M, and unlinks
//           the marker; then fsyncs each folder once. A move leaves every
//           folder with the names it had, so without the marker nothing on
//           disk tells a move not begun from one complete: the marker is
//           part of any move that can be finished after a kill.
//   rerender reads the answer, then new's work repeated per bulletin: per
//           bulletin the kept text TEXTDIR/bullet<N>.txt and every template,
//           then per file creates the temporary file exclusively and
//           writes it; one barrier for them all; fsyncs each folder once;
//           after the journal (one line per file) renames every temporary
//           file over its bulletin, then fsyncs each folder once.
//           rerender-per-file fsyncs each file instead of the barrier: the
//           way before one barrier served, timed beside it.
//   index   the index screens written once (bench/index.py): reads every
//           title, then per index screen reads its template
//           (bulletins.blank<tail>), creates the temporary file, writes the
//           template and one line per bulletin, fsyncs it and renames it
//           over the screen; then fsyncs each folder once.
//   none    nothing beyond the start, the configuration and the listings:
//           what index less this is the index screens' own cost.
// new, delete, replace, move and rerender write a journal beside the ini first
// (created, written, fsynced, renamed into place, its folder fsynced) and
// unlink it at the end (new fsyncs the folder after that as well).
// It prints nothing; a failing call ends it with exit code 1.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE  // renameat2
#endif

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kTails[] = {".ans", ".c132.ans", ".c160.ans",
                                  ".asc", ".c132.asc", ".c160.asc"};
constexpr int kMaxBulletins = 999;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "quillpost_floor: %s: %s\n", what.c_str(), std::strerror(errno));
  std::exit(1);
}

// A title file: read into one buffer kept for the run, a chunk at a time
// until a read comes back short; a bulletin takes one. (A read asked for
// far more than the file holds costs the kernel more: one of 4 MiB made the
// floor's list a tenth slower than one of 64 KiB.)
constexpr std::size_t kTitleChunkSize = 64 * 1024;

void ReadTitleFile(const std::string& path) {
  static const std::unique_ptr<char[]> buffer(new char[kTitleChunkSize]);
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) Fail("open " + path);
  for (;;) {
    const ssize_t got = ::read(fd, buffer.get(), kTitleChunkSize);
    if (got < 0) Fail("read " + path);
    if (static_cast<std::size_t>(got) < kTitleChunkSize) break;
  }
  ::close(fd);
}

std::string ReadWhole(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("open " + path);
  struct stat info {};
  if (::fstat(fd, &info) != 0) Fail("fstat " + path);
  std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (got <= 0) Fail("read " + path);
    done += static_cast<std::size_t>(got);
  }
  ::close(fd);
  return bytes;
}

struct TFolder {
  std::string Dir;  // with a trailing slash
  std::vector<std::string> Files;
  std::bitset<kMaxBulletins + 1> Present;
  int Count = 0;  // the unbroken run 1..Count
};

// The kernel's entries of a folder of 999 bulletins (some 240 KiB) in one
// call, and one more that finds the end.
constexpr std::size_t kListingBufferSize = 512 * 1024;

void Note(TFolder& folder, const char* name) {
  folder.Files.emplace_back(name);
  if (std::strncmp(name, "bullet", 6) != 0) return;
  int number = 0;
  const char* p = name + 6;
  while (*p >= '0' && *p <= '9' && number <= kMaxBulletins) number = number * 10 + (*p++ - '0');
  if (p != name + 6 && (*p == '.' || *p == '\0') && number <= kMaxBulletins) {
    folder.Present.set(static_cast<std::size_t>(number));
  }
}

// One listing; which numbers are present is worked out from the names.
TFolder ListFolder(const std::string& dir) {
  static const std::unique_ptr<char[]> buffer(new char[kListingBufferSize]);
  TFolder folder;
  folder.Dir = dir.back() == '/' ? dir : dir + "/";
  const int fd = ::open(folder.Dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail("open " + dir);
  for (;;) {
    const ssize_t got = ::getdents64(fd, buffer.get(), kListingBufferSize);
    if (got < 0) Fail("getdents64 " + dir);
    if (got == 0) break;
    for (ssize_t at = 0; at < got;) {
      dirent64 entry;
      std::memcpy(&entry, buffer.get() + at, offsetof(dirent64, d_name));
      const char* name = buffer.get() + at + offsetof(dirent64, d_name);
      if (entry.d_type != DT_DIR) Note(folder, name);
      at += entry.d_reclen;
    }
  }
  ::close(fd);
  while (folder.Count < kMaxBulletins &&
         folder.Present.test(static_cast<std::size_t>(folder.Count + 1))) {
    ++folder.Count;
  }
  return folder;
}

std::string BulletinPath(const TFolder& folder, int n, int variant) {
  return folder.Dir + "bullet" + std::to_string(n) + kTails[variant];
}

void ReadTitles(const std::vector<TFolder>& folders) {
  for (const TFolder& folder : folders) {
    for (int n = 1; n <= folder.Count; ++n) ReadTitleFile(BulletinPath(folder, n, 0));
  }
}

void SyncFolder(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail("open " + dir);
  ::fsync(fd);
  ::close(fd);
}

// The durability a change needs to be all or nothing: a journal beside the
// ini, written and flushed (data and folder entry) before the first change,
// and removed once the change is on disk. About the size quillpost's is.
std::string JournalPath(const std::string& ini) {
  const std::size_t slash = ini.rfind('/');
  return (slash == std::string::npos ? std::string() : ini.substr(0, slash + 1)) +
         "quillpost.journal";
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// `lines`: one per file the change touches, folders * 6 for most commands.
void WriteJournal(const std::string& ini, std::size_t folders, std::size_t lines = 0) {
  const std::string journal = JournalPath(ini);
  const std::string temporary = FolderOf(journal) + ".quillpost-tmp.quillpost.journal";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) Fail("create " + temporary);
  const std::string bytes((lines != 0 ? lines : folders * 6) * 64 + 128, 'j');
  if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    Fail("write " + temporary);
  }
  if (::fsync(fd) != 0) Fail("fsync " + temporary);
  if (::close(fd) != 0) Fail("close " + temporary);
  if (::rename(temporary.c_str(), journal.c_str()) != 0) Fail("rename " + temporary);
  SyncFolder(FolderOf(journal));
}

void RemoveJournal(const std::string& ini, bool durable) {
  const std::string journal = JournalPath(ini);
  if (::unlink(journal.c_str()) != 0) Fail("unlink " + journal);
  if (durable) SyncFolder(FolderOf(journal));
}

// The file made and written, its data left for one Barrier of the set.
void Create(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) Fail("create " + path);
  if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    Fail("write " + path);
  }
  if (::close(fd) != 0) Fail("close " + path);
}

// The data of every file of the set on the disk at once: one syncfs for
// each file system they lie on, the least a correct program can pay.
void Barrier(const std::vector<std::string>& paths) {
  std::vector<dev_t> synced;
  for (const std::string& path : paths) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) Fail("stat " + path);
    if (std::find(synced.begin(), synced.end(), info.st_dev) != synced.end()) continue;
    synced.push_back(info.st_dev);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::syncfs(fd) != 0) Fail("syncfs " + path);
    ::close(fd);
  }
}

void RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    Fail("rename " + from);
  }
}

// The bulletin file of each variant gets the template's bytes and the text:
// about the size of the rendered file, so the same blocks reach the disk.
void New(const std::vector<TFolder>& folders, int variants, const std::string& textPath,
         const std::string& ini) {
  const int number = folders.front().Count + 1;
  const std::string text = ReadWhole(textPath);
  std::vector<std::string> contents;
  for (const TFolder& folder : folders) {
    for (int v = 0; v < variants; ++v) {
      contents.push_back(ReadWhole(folder.Dir + "bullet.blank" + kTails[v]) + text);
    }
  }
  std::size_t next = 0;
  std::vector<std::string> staged;
  for (const TFolder& folder : folders) {
    for (int v = 0; v < variants; ++v) {
      const std::string name = "bullet" + std::to_string(number) + kTails[v];
      staged.push_back(folder.Dir + ".quillpost-tmp." + name);
      Create(staged.back(), contents[next++]);
    }
  }
  Barrier(staged);
  for (const TFolder& folder : folders) SyncFolder(folder.Dir);
  WriteJournal(ini, folders.size());
  for (const TFolder& folder : folders) {
    for (int v = 0; v < variants; ++v) {
      const std::string name = "bullet" + std::to_string(number) + kTails[v];
      RenameNoReplace(folder.Dir + ".quillpost-tmp." + name, folder.Dir + name);
    }
  }
  for (const TFolder& folder : folders) SyncFolder(folder.Dir);
  RemoveJournal(ini, true);
}

bool NamesBulletin(const std::string& name, const std::string& stem) {
  return name.compare(0, stem.size(), stem) == 0 &&
         (name.size() == stem.size() || name[stem.size()] == '.');
}

void Delete(const std::vector<TFolder>& folders, int variants, const std::string& ini) {
  ReadTitles(folders);
  char answer[64] = {};
  if (::read(0, answer, sizeof answer - 1) < 0) Fail("read stdin");
  const int n = std::atoi(answer);
  const int count = folders.front().Count;
  if (n < 1 || n > count) {
    errno = EINVAL;
    Fail("answer");
  }
  WriteJournal(ini, folders.size());
  for (const TFolder& folder : folders) {
    const std::string stem = "bullet" + std::to_string(n);
    for (const std::string& name : folder.Files) {
      if (NamesBulletin(name, stem)) ::unlink((folder.Dir + name).c_str());
    }
    for (int k = n; k < count; ++k) {
      for (int v = 0; v < variants; ++v) {
        const std::string from = BulletinPath(folder, k + 1, v);
        const std::string to = BulletinPath(folder, k, v);
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
          Fail("rename " + from);
        }
      }
    }
  }
  for (const TFolder& folder : folders) SyncFolder(folder.Dir);
  RemoveJournal(ini, false);
}

void WriteIndexScreens(const std::vector<TFolder>& folders, int variants) {
  ReadTitles(folders);
  for (const TFolder& folder : folders) {
    std::string lines;
    for (int n = 1; n <= folder.Count; ++n)
      lines += std::to_string(n) + ". the title of a bulletin, as list shows it\r\n";
    for (int v = 0; v < variants; ++v) {
      const std::string name = std::string("bulletins") + kTails[v];
      const std::string temporary = folder.Dir + ".quillpost-tmp." + name;
      const std::string bytes = ReadWhole(folder.Dir + "bulletins.blank" + kTails[v]) + lines;
      const int fd =
          ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (fd < 0) Fail("create " + temporary);
      if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        Fail("write " + temporary);
      }
      if (::fsync(fd) != 0) Fail("fsync " + temporary);
      if (::close(fd) != 0) Fail("close " + temporary);
      if (::rename(temporary.c_str(), (folder.Dir + name).c_str()) != 0) Fail("rename " + name);
    }
  }
  for (const TFolder& folder : folders) SyncFolder(folder.Dir);
}

void CreateDurably(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) Fail("create " + path);
  if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    Fail("write " + path);
  }
  if (::fsync(fd) != 0) Fail("fsync " + path);
  if (::close(fd) != 0) Fail("close " + path);
}

void Replace(const std::vector<TFolder>& folders, int variants, int n, const std::string& textPath,
             const std::string& ini) {
  const std::string text = ReadWhole(textPath);
  std::vector<std::string> contents;
  for (const TFolder& folder : folders) {
    for (int v = 0; v < variants; ++v) {
      contents.push_back(ReadWhole(folder.Dir + "bullet.blank" + kTails[v]) + text);
    }
  }
  ReadWhole(BulletinPath(folders.front(), n, 0));
  char answer[64] = {};
  if (::read(0, answer, sizeof answer - 1) < 0) Fail("read stdin");
  std::size_t next = 0;
  std::vector<std::string> staged;
  for (const TFolder& folder : folders) {
    for (int v = 0; v < variants; ++v) {
      const std::string name = "bullet" + std::to_string(n) + kTails[v];
      staged.push_back(folder.Dir + ".quillpost-tmp." + name);
      Create(staged.back(), contents[next++]);
    }
  }
  Barrier(staged);
  for (const TFolder& folder : folders) SyncFolder(folder.Dir);
  WriteJournal(ini, folders.size());
  for (const TFolder& folder : folders) {
    for (int v = 0; v < variants; ++v) {
      const std::string name = "bullet" + std::to_string(n) + kTails[v];
      if (::rename((folder.Dir + ".quillpost-tmp." + name).c_str(), (folder.Dir + name).c_str()) !=
          0) {
        Fail("rename " + name);
      }
    }
  }
  for (const TFolder& folder : folders) SyncFolder(folder.Dir);
  RemoveJournal(ini, false);
}

void Move(const std::vector<TFolder>& folders, int variants, int n, int m, const std::string& ini) {
  const std::string marker = ".quillpost-tmp.bullet" + std::to_string(n) + ".moving";
  const std::string moved = ".quillpost-tmp.bullet" + std::to_string(m) + ".moving";
  for (const TFolder& folder : folders) CreateDurably(folder.Dir + marker, "");
  for (const TFolder& folder : folders) SyncFolder(folder.Dir);
  WriteJournal(ini, folders.size());
  const int towards = n < m ? -1 : 1;
  for (const TFolder& folder : folders) {
    for (int v = 0; v < variants; ++v) {
      const std::string name = "bullet" + std::to_string(n) + kTails[v];
      RenameNoReplace(folder.Dir + name, folder.Dir + ".quillpost-tmp." + name);
    }
    RenameNoReplace(folder.Dir + marker, folder.Dir + moved);
    for (int k = n - towards; k != m - towards; k -= towards) {
      for (int v = 0; v < variants; ++v) {
        RenameNoReplace(BulletinPath(folder, k, v), BulletinPath(folder, k + towards, v));
      }
    }
    for (int v = 0; v < variants; ++v) {
      const std::string name = "bullet" + std::to_string(n) + kTails[v];
      RenameNoReplace(folder.Dir + ".quillpost-tmp." + name, BulletinPath(folder, m, v));
    }
    if (::unlink((folder.Dir + moved).c_str()) != 0) Fail("unlink " + moved);
  }
  for (const TFolder& folder : folders) SyncFolder(folder.Dir);
  RemoveJournal(ini, false);
}

// perFile: each file flushed on its own, as before one barrier served.
void Rerender(const std::vector<TFolder>& folders, int variants, const std::string& textDir,
              const std::string& ini, bool perFile) {
  char answer[64] = {};
  if (::read(0, answer, sizeof answer - 1) < 0) Fail("read stdin");
  const int count = folders.front().Count;
  const std::string texts = textDir.back() == '/' ? textDir : textDir + "/";
  std::vector<std::string> staged;
  for (int n = 1; n <= count; ++n) {
    const std::string text = ReadWhole(texts + "bullet" + std::to_string(n) + ".txt");
    for (const TFolder& folder : folders) {
      for (int v = 0; v < variants; ++v) {
        const std::string content = ReadWhole(folder.Dir + "bullet.blank" + kTails[v]) + text;
        const std::string path =
            folder.Dir + ".quillpost-tmp.bullet" + std::to_string(n) + kTails[v];
        if (perFile) {
          CreateDurably(path, content);
        } else {
          Create(path, content);
          staged.push_back(path);
        }
      }
    }
  }
  Barrier(staged);
  for (const TFolder& folder : folders) SyncFolder(folder.Dir);
  const std::size_t files = folders.size() * static_cast<std::size_t>(variants * count);
  WriteJournal(ini, folders.size(), files);
  for (const TFolder& folder : folders) {
    for (int n = 1; n <= count; ++n) {
      for (int v = 0; v < variants; ++v) {
        const std::string name = "bullet" + std::to_string(n) + kTails[v];
        if (::rename((folder.Dir + ".quillpost-tmp." + name).c_str(),
                     (folder.Dir + name).c_str()) != 0) {
          Fail("rename " + name);
        }
      }
    }
  }
  for (const TFolder& folder : folders) SyncFolder(folder.Dir);
  RemoveJournal(ini, false);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(
        stderr,
        "usage: quillpost_floor list|new|delete|replace|move|rerender|rerender-per-file|index|none "
        "INI VARIANTS "
        "[N [M|TEXT]] [TEXT|TEXTDIR] DIR...\n");
    return 2;
  }
  const std::string command = argv[1];
  ReadWhole(argv[2]);
  const int variants = std::atoi(argv[3]);
  int first = 4;
  std::string text;
  int n = 0;
  int m = 0;
  if (command == "replace" || command == "move") n = std::atoi(argv[first++]);
  if (command == "move") m = std::atoi(argv[first++]);
  if (command == "new" || command == "replace" || command.rfind("rerender", 0) == 0)
    text = argv[first++];
  std::vector<TFolder> folders;
  for (int i = first; i < argc; ++i) folders.push_back(ListFolder(argv[i]));
  if (command == "list") {
    ReadTitles(folders);
  } else if (command == "new") {
    New(folders, variants, text, argv[2]);
  } else if (command == "delete") {
    Delete(folders, variants, argv[2]);
  } else if (command == "replace") {
    Replace(folders, variants, n, text, argv[2]);
  } else if (command == "move") {
    Move(folders, variants, n, m, argv[2]);
  } else if (command == "rerender" || command == "rerender-per-file") {
    Rerender(folders, variants, text, argv[2], command == "rerender-per-file");
  } else if (command == "index") {
    WriteIndexScreens(folders, variants);
  } else if (command != "none") {
    return 2;
  }
  return 0;
}
