// SPDX-License-Identifier: MIT

// What the platform implementations consult for the test controls of
// testing.h. In the shipped program every hook is an inline no-op, so the
// implementations read the same in both builds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/testing.h"

namespace quillpost::platform::hooks {

#ifdef QUILLPOST_TEST_HOOKS

// Counts one call of the operation; true when a test armed it to fail.
bool Enter(testing::TOperation operation);
// Just before every call that changes something on disk (create, write,
// flush, rename, remove, directory flush): where a test may end the
// process, or interrupt it.
void ChangePoint();
// Just before ReadListedFile opens the file.
void ListedReadOpening(const std::string& path);
std::optional<std::string> ExecutablePathOverride();
bool ConsoleCaptured();
void CaptureOut(std::string_view text);
void CaptureErr(std::string_view text);
std::string CaptureReadLine();
// What the captured input holds after the lines read from it.
std::string CaptureReadRest();
// Interrupts the run as the system would (POSIX: SIGINT to the process;
// Windows: Ctrl+C to the handler): what QUILLPOST_INTERRUPT_AT asks for at
// a change point. Each implementation has its own.
void SendInterrupt();
inline bool RenameFallbackForced() { return testing::RenameFallbackForced(); }
inline testing::TFlushRefusal FlushRefusal() { return testing::DirectoryFlushRefusal(); }
// The flags a rename passes to MoveFileExW.
void RecordMoveFlags(std::uint32_t flags);
// A file of a set flushed by FlushFiles, from this thread; callable from
// any thread.
void RecordFileFlush(const std::string& path, std::uint64_t thread);
inline bool LocksUnsupported() { return testing::LocksUnsupportedPretended(); }

#else

inline bool Enter(testing::TOperation) { return false; }
inline void ChangePoint() {}
inline void ListedReadOpening(const std::string&) {}
inline std::optional<std::string> ExecutablePathOverride() { return std::nullopt; }
inline bool ConsoleCaptured() { return false; }
inline void CaptureOut(std::string_view) {}
inline void CaptureErr(std::string_view) {}
inline std::string CaptureReadLine() { return std::string(); }
inline std::string CaptureReadRest() { return std::string(); }
inline bool RenameFallbackForced() { return false; }
inline testing::TFlushRefusal FlushRefusal() { return testing::TFlushRefusal::None; }
inline void RecordMoveFlags(std::uint32_t) {}
inline void RecordFileFlush(const std::string&, std::uint64_t) {}
inline bool LocksUnsupported() { return false; }

#endif

}  // namespace quillpost::platform::hooks
