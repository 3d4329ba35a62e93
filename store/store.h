// SPDX-License-Identifier: MIT

// The bulletin files of the themes. A bulletin N of a variant is the file
// "bullet<N><Tail>" in the variant's directory; a directory holds bulletin N
// when any entry that is not a directory is named "bullet<N>" or
// "bullet<N>.<anything>" ("bullet" in any letter case, N without leading
// zeros). There is no index: every answer comes from the directories.
//
// A TStore is what one run has seen of them. Each distinct directory is
// listed once, when it is first needed, and every question (presence,
// counts, the sync check, which file a title comes from, whether a file to
// renumber exists) is answered from that listing. A command's change is a
// plan made from these listings (store/plan.h) and run by the executor,
// which reads the directories themselves; the run asks the store nothing
// after it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quillpost {

inline constexpr std::int32_t kMaxBulletins = 999;

// Where one name lies in its listing's block of names, and the bulletin it
// makes present.
struct TNameSpan {
  std::uint32_t Start = 0;
  std::uint16_t Size = 0;
  std::uint16_t Number = 0;
};

// One directory as listed: for each number 1..999, the names of the entries
// (not directories) that make bulletin N present there. The names lie back
// to back in one block, and an index by number leads to each number's
// names: a folder of a large board holds some 6,000 of them, and a string
// and a list of its own for each would cost more to build, look through and
// free than the listing itself. Only the numbers up to the highest one
// present have a slot (see NamesOf): a small board's listings stay a few
// hundred bytes.
struct TDirListing {
  // In the order of the places.
  std::string Names;
  // Every bulletin name's place in Names, ordered by number.
  std::vector<TNameSpan> Spans;
  // Those of number n are Spans[ByNumber[n]] up to Spans[ByNumber[n + 1]]:
  // two more slots than the highest number present, or none at all.
  std::vector<std::uint32_t> ByNumber;
  // The names of the other entries known to be files (see TDirEntry), each
  // followed by a '/', which no file name holds: the templates beside the
  // bulletins are among them. One string, so that a folder of many other
  // display files costs no allocation per name.
  std::string OtherFiles;
  // The entries of quillpost's temporary names, of any kind (a dangling
  // link too), each followed by a '/': a stopped run's leftovers, found
  // by the one listing the run takes anyway.
  std::string Temporaries;
};

// The directory a store was asked about last, and its listing in the
// store's map. A copy starts with none: its pointer would lead into the map
// of the store it was copied from.
struct TLastListing {
  std::string Dir;
  const TDirListing* Listing = nullptr;

  TLastListing() = default;
  TLastListing(const TLastListing&) {}
  TLastListing& operator=(const TLastListing&) {
    Listing = nullptr;
    return *this;
  }
};

struct TStore {
  // By the variant's Dir. A cache of what the directories hold: taking a
  // listing does not change what the store describes, so the queries that
  // take one are const.
  mutable std::map<std::string, TDirListing, std::less<>> Dirs;
  // List, delete and the plans ask about one folder many times in a row (a
  // title, a number): one comparison of its path answers that, not a walk
  // through the map comparing paths that share most of their bytes.
  mutable TLastListing Last;
  // By a blank template's path: which rows of its report area have art
  // beside the area, which the titles of its bulletins are read around
  // (store/titles.h). Each template is read once in a run.
  mutable std::map<std::string, std::vector<bool>, std::less<>> ArtBeside;
};

}  // namespace quillpost
