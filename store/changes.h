// SPDX-License-Identifier: MIT

// Every change to the bulletin files goes through here, so that the run's
// listings stay what the directories now hold.
#pragma once

#include <cstdint>
#include <string>

#include "base/bytes.h"
#include "config/themes.h"
#include "store/store.h"

namespace quillpost {

// Creates bulletin n of a variant with WriteFileAtomic.
void WriteBulletin(TStore& store, const TVariant& variant, std::int32_t n,
                   const TByteArray& content);

// Removes a bulletin file that this run created (false when that failed;
// true when it was gone already).
bool RemoveBulletin(TStore& store, const TVariant& variant, std::int32_t n);

// Removes every non-directory entry of dir that names bulletin n, whatever
// its tail. Raises "Cannot delete <path>: <reason>." at the first that
// cannot be removed; one that is already gone is passed over.
void RemoveBulletinEntries(TStore& store, const std::string& dir, std::int32_t n);

// Renames the variant's file of bulletin `from` to bulletin `to`, never
// replacing a file; false when the rename failed.
bool RenameBulletin(TStore& store, const TVariant& variant, std::int32_t from, std::int32_t to);

}  // namespace quillpost
