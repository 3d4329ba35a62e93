// SPDX-License-Identifier: MIT

// Test helper of the Windows unit tests: holds a file open the way a board
// node showing a screen does, sharing reading and writing but not deletion,
// so that another process cannot delete or rename it meanwhile.
//
// Usage: quillpost_hold_file PATH MILLISECONDS
// Writes "held" on standard output once the file is open, keeps it open for
// the given time, closes it and exits 0; exits 1 when it cannot open it.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cwchar>

int main() {
  int count = 0;
  wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (words == nullptr || count != 3) return 2;
  const HANDLE file = ::CreateFileW(words[1], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), "held\n", 5, &written, nullptr);
  ::Sleep(static_cast<DWORD>(std::wcstoul(words[2], nullptr, 10)));
  ::CloseHandle(file);
  return 0;
}
