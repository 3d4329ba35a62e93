// SPDX-License-Identifier: MIT

// What only Windows does: names that match without regard to case, file
// attributes, its own full-path expansion, the ANSI code page, and files
// that another process holds open. Built into the Windows unit tests only.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>

#include "base/error.h"
#include "commands/commands.h"
#include "config/variants.h"
#include "files/atomic.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "store/sync.h"
#include "test_support.h"
#include "text/lines.h"
#include "text/strings.h"

namespace quillpost::platform {
namespace {

std::wstring Wide(const std::string& text) {
  std::wstring wide(text.size(), L'\0');
  const int size = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                         wide.data(), static_cast<int>(wide.size()));
  wide.resize(static_cast<std::size_t>(std::max(size, 0)));
  return wide;
}

using test::ErrorOf;

class Win32Test : public test::ScratchDir {
 protected:
  void SetAttributes(const std::string& relative, DWORD attributes) {
    ASSERT_TRUE(::SetFileAttributesW(Wide(PathOf(relative)).c_str(), attributes)) << relative;
  }
};

TEST_F(Win32Test, NamesMatchWithoutRegardToCase) {
  WriteFile("bullet1.ans", "one");
  WriteFile("bullet2.ans", "two");
  EXPECT_TRUE(FileStatus(PathOf("BULLET1.ANS")).IsOk());
  EXPECT_EQ(ReadWholeFile(PathOf("Bullet1.Ans"), 100), StringToBytes("one"));
  // Renumbering onto a name that differs only in case would replace it.
  EXPECT_TRUE(RenameNoReplace(PathOf("bullet2.ans"), PathOf("BULLET1.ANS")).IsFailed());
  EXPECT_EQ(ReadFile("bullet1.ans"), "one");
  EXPECT_EQ(ReadFile("bullet2.ans"), "two");
  EXPECT_TRUE(SameFileName("bullet1.ans", "BULLET1.ANS"));
  EXPECT_FALSE(SameFileName("bullet1.ans", "bullet1.ans "));
  EXPECT_FALSE(SameFileName("bullet1.ans", "bullet10.ans"));
  if (::GetACP() == 1252) {
    EXPECT_TRUE(SameFileName("bullet1.\xE4", "BULLET1.\xC4"));  // the letters beyond A to Z
  }
  // The listing keeps the names as they were written.
  WriteFile("BULLET3.BAK", "backup");
  std::vector<std::string> names;
  for (const TDirEntry& entry : ListDirectory(Dir()).Entries) names.push_back(entry.Name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"BULLET3.BAK", "bullet1.ans", "bullet2.ans"}));
}

// The same directory spelt in other letters is still the same directory.
TEST_F(Win32Test, ThemesMayNotShareADirectorySpeltInOtherLetterCase) {
  std::filesystem::create_directory(root_ / "shared");
  const auto themeIn = [&](const std::string& name, const std::string& dir) {
    TVariant variant;
    variant.Dir = PathOf(dir);
    variant.Tail = ".ans";
    return TTheme{name, {variant}};
  };
  EXPECT_EQ(
      ErrorOf([&] {
        CheckThemesOwnDirectories({themeIn("Default", "shared/"), themeIn("Dark", "SHARED/")});
      }),
      "Themes \"Default\" and \"Dark\" share the directory " + PathOf("shared/") +
          "; every theme needs directories of its own.");
}

TEST_F(Win32Test, ListsEntriesOfEveryAttributeClass) {
  const struct {
    const char* Name;
    DWORD Attributes;
  } files[] = {{"bullet1.ans", FILE_ATTRIBUTE_HIDDEN},
               {"bullet2.ans", FILE_ATTRIBUTE_SYSTEM},
               {"bullet3.ans", FILE_ATTRIBUTE_READONLY},
               {"bullet4.ans", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                   FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE}};
  for (const auto& file : files) {
    WriteFile(file.Name, "x");
    SetAttributes(file.Name, file.Attributes);
  }
  std::filesystem::create_directory(root_ / "bullet5.old");
  SetAttributes("bullet5.old", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN);

  std::vector<std::pair<std::string, bool>> listing;
  for (const TDirEntry& entry : ListDirectory(Dir()).Entries)
    listing.emplace_back(entry.Name, entry.IsDirectory);
  std::sort(listing.begin(), listing.end());
  EXPECT_EQ(listing, (std::vector<std::pair<std::string, bool>>{{"bullet1.ans", false},
                                                                {"bullet2.ans", false},
                                                                {"bullet3.ans", false},
                                                                {"bullet4.ans", false},
                                                                {"bullet5.old", true}}));
  for (const auto& file : files) EXPECT_TRUE(FileStatus(PathOf(file.Name)).IsOk()) << file.Name;

  // Windows refuses to delete a read-only file, and says why.
  EXPECT_TRUE(RemoveFile(PathOf("bullet3.ans")).IsFailed());
  EXPECT_TRUE(Exists("bullet3.ans"));
  for (const auto& file : files) SetAttributes(file.Name, FILE_ATTRIBUTE_NORMAL);
}

TEST_F(Win32Test, ExpandsPathsTheWindowsWay) {
  EXPECT_EQ(FullPath("C:\\bbs\\.\\text\\..\\art\\bullet.blank.ans"),
            "C:\\bbs\\art\\bullet.blank.ans");
  EXPECT_EQ(FullPath("C:/bbs/text/"), "C:\\bbs\\text\\");
  EXPECT_EQ(FullPath("C:\\bbs\\..\\..\\.."), "C:\\");
  char current[MAX_PATH + 1] = {};
  ASSERT_GT(::GetCurrentDirectoryA(MAX_PATH, current), 0u);
  std::string expected = current;
  if (expected.back() != '\\') expected += '\\';
  EXPECT_EQ(FullPath("text\\..\\x"), expected + "x");
  EXPECT_EQ(FullPath(""), expected);
}

// Text leaves the wide API in the ANSI code page; a character the code page
// lacks becomes "?" rather than a look-alike letter that could name another
// file.
TEST(Win32Text, ConvertsToTheAnsiCodePageWithoutLookAlikes) {
  if (::GetACP() != 1252) GTEST_SKIP() << "the case is written for code page 1252";
  EXPECT_EQ(NarrowFromUtf16(u"Gr\u00F6\u00DFe"),
            "Gr\xF6\xDF"
            "e");
  EXPECT_EQ(NarrowFromUtf16(u"\u0141\u00F3d\u017A"),
            "?\xF3"
            "d?");
  EXPECT_EQ(NarrowFromUtf16(u"\u20AC 5"), "\x80 5");
}

// ---- Files held open by another process -----------------------------------

// Another process that holds a file open the way a board node showing it
// does: reading and writing shared, deletion not. The helper program lies
// beside the test program.
class THeldFile {
 public:
  THeldFile() = default;
  THeldFile(const THeldFile&) = delete;
  THeldFile& operator=(const THeldFile&) = delete;

  ~THeldFile() {
    if (process_.hProcess != nullptr) {
      if (::WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        ::TerminateProcess(process_.hProcess, 3);
      }
      ::WaitForSingleObject(process_.hProcess, INFINITE);
      ::CloseHandle(process_.hProcess);
      ::CloseHandle(process_.hThread);
    }
  }

  // Starts the helper and returns once it has the file open.
  bool Hold(const std::string& path, int milliseconds) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE reader = nullptr;
    HANDLE writer = nullptr;
    if (!::CreatePipe(&reader, &writer, &inherit, 0)) return false;
    ::SetHandleInformation(reader, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writer;
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    const std::wstring helper = HelperPath();
    std::wstring command =
        L"\"" + helper + L"\" \"" + Wide(path) + L"\" " + std::to_wstring(milliseconds);
    const bool started = ::CreateProcessW(helper.c_str(), command.data(), nullptr, nullptr, TRUE, 0,
                                          nullptr, nullptr, &startup, &process_) != 0;
    ::CloseHandle(writer);
    std::string said;
    char buffer[16];
    DWORD got = 0;
    while (started && said.find('\n') == std::string::npos &&
           ::ReadFile(reader, buffer, sizeof buffer, &got, nullptr) && got > 0) {
      said.append(buffer, got);
    }
    ::CloseHandle(reader);
    return started && said == "held\n";
  }

 private:
  static std::wstring HelperPath() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(::GetModuleFileNameW(nullptr, path.data(), MAX_PATH));
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"quillpost_hold_file.exe";
  }

  PROCESS_INFORMATION process_{};
};

// Held far longer than the retries last, and released well within them.
constexpr int kLongHoldMs = 10000;
constexpr int kShortHoldMs = 150;

class HeldFileTest : public test::ScratchDir {};

TEST_F(HeldFileTest, DeleteAndRenameFailWhileTheFileStaysHeld) {
  WriteFile("bullet1.ans", "one");
  WriteFile("bullet2.ans", "two");
  THeldFile holder;
  ASSERT_TRUE(holder.Hold(PathOf("bullet1.ans"), kLongHoldMs));
  EXPECT_TRUE(RemoveFile(PathOf("bullet1.ans")).IsFailed());
  EXPECT_TRUE(RenameNoReplace(PathOf("bullet1.ans"), PathOf("bullet3.ans")).IsFailed());
  EXPECT_EQ(ReadFile("bullet1.ans"), "one");
  EXPECT_FALSE(Exists("bullet3.ans"));
  // Another file of the directory is not affected.
  EXPECT_TRUE(RenameNoReplace(PathOf("bullet2.ans"), PathOf("bullet4.ans")).IsOk());
}

TEST_F(HeldFileTest, DeleteAndRenameWaitForAShortHold) {
  WriteFile("bullet1.ans", "one");
  WriteFile("bullet2.ans", "two");
  {
    THeldFile holder;
    ASSERT_TRUE(holder.Hold(PathOf("bullet1.ans"), kShortHoldMs));
    EXPECT_TRUE(RemoveFile(PathOf("bullet1.ans")).IsOk());
  }
  EXPECT_FALSE(Exists("bullet1.ans"));
  THeldFile holder;
  ASSERT_TRUE(holder.Hold(PathOf("bullet2.ans"), kShortHoldMs));
  EXPECT_TRUE(RenameNoReplace(PathOf("bullet2.ans"), PathOf("bullet1.ans")).IsOk());
  EXPECT_EQ(ReadFile("bullet1.ans"), "two");
  EXPECT_FALSE(Exists("bullet2.ans"));
}

// A held leftover temporary file cannot be cleared away, and the exclusive
// create then refuses it; a held target is never replaced.
TEST_F(HeldFileTest, WriteFileAtomicReportsAHeldFile) {
  WriteFile(".quillpost-tmp.bullet1.ans", "leftover");
  WriteFile("bullet2.ans", "shown by a node");
  THeldFile leftover;
  THeldFile target;
  ASSERT_TRUE(leftover.Hold(PathOf(".quillpost-tmp.bullet1.ans"), kLongHoldMs));
  ASSERT_TRUE(target.Hold(PathOf("bullet2.ans"), kLongHoldMs));

  const std::string message =
      ErrorOf([&] { WriteFileAtomic(PathOf("bullet1.ans"), StringToBytes("new")); });
  EXPECT_EQ(
      message.rfind("Unable to open file \"" + PathOf(".quillpost-tmp.bullet1.ans") + "\": ", 0),
      0u)
      << message;
  EXPECT_FALSE(Exists("bullet1.ans"));
  EXPECT_EQ(ReadFile(".quillpost-tmp.bullet1.ans"), "leftover");

  const std::string held =
      ErrorOf([&] { WriteFileAtomic(PathOf("bullet2.ans"), StringToBytes("new")); });
  EXPECT_EQ(held.rfind("Cannot create the file: " + PathOf("bullet2.ans") + ": ", 0), 0u) << held;
  EXPECT_EQ(ReadFile("bullet2.ans"), "shown by a node");
  EXPECT_EQ(ReadFile(".quillpost-tmp.bullet2.ans"), "new");
}

TEST_F(HeldFileTest, WriteFileAtomicWaitsForAShortHold) {
  WriteFile(".quillpost-tmp.bullet1.ans", "leftover");
  THeldFile holder;
  ASSERT_TRUE(holder.Hold(PathOf(".quillpost-tmp.bullet1.ans"), kShortHoldMs));
  WriteFileAtomic(PathOf("bullet1.ans"), StringToBytes("new"));
  EXPECT_EQ(ReadFile("bullet1.ans"), "new");
  EXPECT_FALSE(Exists(".quillpost-tmp.bullet1.ans"));
}

// delete on a board where a node shows a bulletin the whole time: the
// renumbering stops with its message; a short look only delays it.
class HeldDeleteTest : public test::ScratchDir {
 protected:
  // One theme of six variants in "default" with bulletins 1 to 3.
  void MakeBoard() {
    std::vector<test::TIniVariant> variants;
    for (std::size_t v = 0; v < kVariantCount; ++v) {
      const std::string tail(VariantTails[v]);
      WriteFile("default/bullet.blank" + tail, "+----+\r\n|    |\r\n+----+\r\n");
      variants.push_back({"default\\bullet.blank" + tail, "1,2", "70,2"});
      for (int k = 1; k <= 3; ++k) {
        WriteFile("default/bullet" + std::to_string(k) + tail,
                  "|\r\nBulletin " + std::to_string(k) + tail + "\r\n");
      }
    }
    WriteFile("quillpost.ini", test::IniSection("Default", variants));
  }

  // Deletes bulletin 1; the error message, or "" when it succeeds.
  std::string DeleteFirst() {
    testing::SetExecutablePath(PathOf("quillpost.exe"));
    testing::CaptureConsole("1\nj\n");
    return ErrorOf([] { CommandDelete(); });
  }
};

TEST_F(HeldDeleteTest, AHeldFileStopsTheRenumbering) {
  const struct {
    const char* Held;
    const char* Message;  // up to the system's reason and the full stop
  } cases[] = {
      // The file to move down cannot be renamed.
      {"bullet3.ans", "Cannot renumber @bullet3.ans to @bullet2.ans: "},
      // The deleted bulletin's file cannot be deleted: that is the error.
      {"bullet1.ans", "Cannot delete @bullet1.ans: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Held);
    std::filesystem::remove_all(root_ / "default");
    MakeBoard();
    THeldFile node;
    ASSERT_TRUE(node.Hold(PathOf("default/" + std::string(c.Held)), kLongHoldMs));
    std::string message = c.Message;
    for (std::size_t at; (at = message.find('@')) != std::string::npos;) {
      message.replace(at, 1, PathOf("default/"));
    }
    const std::string error = DeleteFirst();
    EXPECT_EQ(error.rfind(message, 0), 0u) << error;
    EXPECT_GT(error.size(), message.size() + 1) << error;
    EXPECT_EQ(error.back(), '.') << error;
    EXPECT_EQ(ReadFile("default/" + std::string(c.Held)).substr(0, 3), "|\r\n");
    // The journal stays for the next run to finish the deletion; the next
    // case starts afresh.
    EXPECT_TRUE(std::filesystem::remove(root_ / "quillpost.journal"));
  }
}

// A variant's file in other letter case is still its file, as the system
// sees it, and moves down under the variant's own spelling.
TEST_F(HeldDeleteTest, AFileInOtherLetterCaseIsRenumbered) {
  MakeBoard();
  std::filesystem::rename(root_ / "default" / "bullet3.ans", root_ / "default" / "BULLET3.ANS");
  EXPECT_EQ(DeleteFirst(), "");
  std::vector<std::string> names;
  for (const TDirEntry& entry : ListDirectory(PathOf("default/")).Entries)
    names.push_back(entry.Name);
  EXPECT_NE(std::find(names.begin(), names.end(), "bullet2.ans"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "BULLET3.ANS"), names.end());
  EXPECT_EQ(ReadFile("default/bullet2.ans"), "|\r\nBulletin 3.ans\r\n");
}

TEST_F(HeldDeleteTest, AShortLookOnlyDelaysIt) {
  MakeBoard();
  THeldFile node;
  ASSERT_TRUE(node.Hold(PathOf("default/bullet3.ans"), kShortHoldMs));
  EXPECT_EQ(DeleteFirst(), "");
  EXPECT_EQ(ReadFile("default/bullet2.ans"), "|\r\nBulletin 3.ans\r\n");
  EXPECT_FALSE(Exists("default/bullet3.ans"));
}

// A folder is flushed through a handle to it; where that is refused, through
// the last file renamed into it; where both are refused, or nothing was
// renamed into it, there is no flush to be had, which is no failure.
TEST_F(Win32Test, AFolderIsFlushedItselfOrThroughTheLastFileRenamedIntoIt) {
  using testing::TFlushRefusal;
  const auto kindAfter = [&](TFlushRefusal refusal) {
    testing::RefuseDirectoryFlush(refusal);
    const TFlushStatus status = SyncDirectory(Dir());
    testing::RefuseDirectoryFlush(TFlushRefusal::None);
    return status.Kind;
  };
  EXPECT_EQ(kindAfter(TFlushRefusal::None), TFlushStatus::TKind::Flushed);
  EXPECT_EQ(kindAfter(TFlushRefusal::Folder), TFlushStatus::TKind::Unsupported);
  WriteFile("bullet2.ans", "two");
  ASSERT_TRUE(RenameNoReplace(PathOf("bullet2.ans"), PathOf("bullet1.ans")).IsOk());
  EXPECT_EQ(kindAfter(TFlushRefusal::Folder), TFlushStatus::TKind::Flushed);
  EXPECT_EQ(kindAfter(TFlushRefusal::FolderAndFile), TFlushStatus::TKind::Unsupported);
  EXPECT_EQ(testing::Counters().Flush, 2);  // the folder, then the file
  EXPECT_TRUE(SyncDirectory(PathOf("gone\\")).IsFailed());
}

// The run lock is on quillpost.lock beside the ini, made by the first run
// and left there. While a run holds it, the file can be neither deleted nor
// renamed away, so no second run can lock a fresh file of that name; the
// ini itself stays free to be saved anew.
TEST_F(Win32Test, TheRunLocksFileStaysWhileItIsHeld) {
  WriteFile("quillpost.ini", "[Default]\r\n");
  const std::string ini = PathOf("quillpost.ini");
  const TLockStatus held = LockFile(ini, TLockKind::Run, TLockMode::Exclusive, false);
  ASSERT_TRUE(held.IsHeld());
  EXPECT_EQ(ReadFile("quillpost.lock"), "");
  const std::wstring lock = Wide(PathOf("quillpost.lock"));
  EXPECT_FALSE(::DeleteFileW(lock.c_str()));
  EXPECT_FALSE(::MoveFileExW(lock.c_str(), Wide(PathOf("moved.lock")).c_str(), 0));
  WriteFile("quillpost.ini.new", "[Default]\r\n");
  EXPECT_TRUE(::MoveFileExW(Wide(PathOf("quillpost.ini.new")).c_str(), Wide(ini).c_str(),
                            MOVEFILE_REPLACE_EXISTING));
  EXPECT_TRUE(LockFile(ini, TLockKind::Run, TLockMode::Exclusive, false).IsBusy());
  UnlockFile(held.Lock);
  const TLockStatus again = LockFile(ini, TLockKind::Run, TLockMode::Exclusive, false);
  ASSERT_TRUE(again.IsHeld());
  UnlockFile(again.Lock);
  EXPECT_TRUE(Exists("quillpost.lock"));
}

}  // namespace
}  // namespace quillpost::platform
