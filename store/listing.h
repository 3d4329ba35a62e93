// SPDX-License-Identifier: MIT

// The store's one listing per directory, taken when first needed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "store/store.h"

namespace quillpost {

// For the queries.
const TDirListing& ListingOf(const TStore& store, const std::string& dir);
// The same, or null (nothing kept) when the directory cannot be read.
const TDirListing* ReadableListingOf(const TStore& store, std::string_view dir);

// The names of one bulletin number in a listing, as views of the listing's
// own bytes: valid as long as the store that holds the listing.
struct TListedNames {
  struct TIterator {
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    const char* Block = nullptr;
    const TNameSpan* Span = nullptr;

    std::string_view operator*() const { return {Block + Span->Start, Span->Size}; }
    TIterator& operator++() {
      ++Span;
      return *this;
    }
    TIterator operator++(int) {
      TIterator before = *this;
      ++Span;
      return before;
    }
    bool operator==(const TIterator& other) const { return Span == other.Span; }
  };

  const char* Block = nullptr;
  const TNameSpan* First = nullptr;
  const TNameSpan* Last = nullptr;

  TIterator begin() const { return {Block, First}; }
  TIterator end() const { return {Block, Last}; }
  bool empty() const { return First == Last; }
  std::size_t size() const { return static_cast<std::size_t>(Last - First); }
};

// The names that make bulletin n (0..999) present in the listing; none for
// a number above the highest present.
TListedNames NamesOf(const TDirListing& listing, std::int32_t n);

// The lowest number above n that the listing holds, or 0: what lies above
// a run is found without asking about every number up to 999.
std::int32_t NextNumberAbove(const TDirListing& listing, std::int32_t n);

// Whether the listing's other files (not bulletins) hold `name`, by
// SameFileName.
bool ShowsOtherFile(const TDirListing& listing, std::string_view name);

// The names of quillpost's temporary prefix that the listing showed.
std::vector<std::string> TemporaryNamesOf(const TDirListing& listing);

// Whether `names` hold the file `name`, by SameFileName.
bool HoldsName(const TListedNames& names, std::string_view name);

}  // namespace quillpost
