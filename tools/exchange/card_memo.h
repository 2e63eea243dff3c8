#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "exchange/stored_card.h"

// The memo that an import writes for a card: its lines, each from one property of the card,
// wrapped at the memo's width and placed in order while the memo has room.
namespace kithly::exchange {

struct MemoEntry {
  std::string text;  // code page 437, one line before it is wrapped
  std::size_t from;  // the property, by its place in the card
  bool labelled;     // "Label: value", wrapped within its value
};

struct PlacedMemo {
  std::vector<std::string> lines;       // code page 437, at most Memo::kLines
  std::vector<StoredMemoLine> made;     // the same lines in UTF-8, each with its property
  std::vector<bool> whole;              // per property: every line of it found room
  std::vector<std::size_t> line_count;  // per property: lines it gave, placed or not
};

// `entries` wrapped and placed in their order; an empty entry is an empty line.
PlacedMemo place_memo(const std::vector<MemoEntry>& entries, std::size_t properties);

}  // namespace kithly::exchange
