// The bulletin files of the themes. A bulletin N of a variant is the file
// "bullet<N><Tail>" in the variant's directory; a directory holds bulletin N
// when any entry that is not a directory is named "bullet<N>" or
// "bullet<N>.<anything>" ("bullet" in any letter case, N without leading
// zeros). There is no index: every answer comes from the directories.
//
// A TStore is what one run has seen of them. Each distinct directory is
// listed once, when it is first needed, and every question (presence,
// counts, the sync check, which file a title comes from, whether a file to
// renumber exists) is answered from that listing. The changes a command
// makes go through the functions below, which keep the listing up to date.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "config/themes.h"
#include "platform/platform.h"
#include "text/bytes.h"

namespace quillpost {

inline constexpr std::int32_t kMaxBulletins = 999;

// One directory as listed: for each number 1..999, the names of the
// entries (not directories) that make bulletin N present there.
struct TDirListing {
  std::array<std::vector<std::string>, kMaxBulletins + 1> Files;
};

struct TStore {
  std::map<std::string, TDirListing> Dirs;  // by the variant's Dir
};

// The full path of bulletin n of a variant: dir, a backslash unless dir ends
// with a delimiter, "bullet", n and the tail.
std::string BulletinFileName(const std::string& dir, std::int32_t n, const std::string& tail);

bool BulletinExists(TStore& store, const std::string& dir, std::int32_t n);
bool ThemeHasBulletin(TStore& store, const TTheme& theme, std::int32_t n);

// The length of the unbroken run 1, 2, 3, ... that the theme holds (0..999).
std::int32_t CountBulletins(TStore& store, const TTheme& theme);

// The first non-blank row of the report area of the first variant's file of
// bulletin n that exists, without display codes and outer blanks; "" when
// there is none.
std::string ReadBulletinTitle(TStore& store, const TTheme& theme, std::int32_t n);

// Raises unless every theme holds exactly 1..C for one common C.
void CheckThemesInSync(TStore& store, const TThemeArr& themes);

// Raises when two themes name the same directory (by identity, not by
// spelling): deleting and renumbering in one would change the other.
void CheckThemesOwnDirectories(const TThemeArr& themes);

// ---- Changes, each reflected in the store --------------------------------

// Creates bulletin n of a variant with WriteFileAtomic.
void WriteBulletin(TStore& store, const TVariant& variant, std::int32_t n,
                   const TByteArray& content);

// Removes a bulletin file that this run created (false when that failed;
// true when it was gone already).
bool RemoveBulletin(TStore& store, const TVariant& variant, std::int32_t n);

// Deletes every non-directory entry of dir that names bulletin n, whatever
// its tail. Raises "Cannot delete <path>: <reason>." at the first that
// cannot be deleted; one that is already gone is passed over.
void DeleteBulletinEntries(TStore& store, const std::string& dir, std::int32_t n);

// Whether the variant's own file of bulletin n exists.
bool VariantHasFile(TStore& store, const TVariant& variant, std::int32_t n);

// Renames the variant's file of bulletin `from` to bulletin `to`, never
// replacing a file; false when the rename failed.
bool RenameBulletin(TStore& store, const TVariant& variant, std::int32_t from, std::int32_t to);

}  // namespace quillpost
