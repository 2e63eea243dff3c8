#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "exchange/stored_card.h"
#include "platform/file_system.h"

// What the book and a vCard folder were at the end of their last sync, person by person:
// the ground a sync judges each side's changes against. It lives in the data folder as
// SYNC.STA, written whole (whole_file.h), so that a sync stopped at any moment leaves the
// state of the last one that finished.
namespace kithly::exchange {

inline constexpr const char* kSyncStateName = "SYNC.STA";

// One person as both sides had them when they were last synced.
struct SyncedPerson {
  std::string file;               // the card's file in the folder
  std::uint64_t book_card = 0;    // card_hash() of the card the book gave
  std::uint64_t folder_card = 0;  // card_hash() of the file's bytes
  GroupSums book_groups{};        // group_sums() of the person in the book
  GroupSums folder_groups{};      // group_sums() of the file's card as the book reads it
  std::vector<std::uint32_t> book_memo, folder_memo;  // memo_line_sums() of each
  bool operator==(const SyncedPerson&) const = default;
};

struct SyncState {
  std::string folder;                          // the folder synced with, as given
  std::map<std::string, SyncedPerson> people;  // by UID
  bool operator==(const SyncState&) const = default;
};

// A 64-bit checksum of a card's text, to tell a changed card from the one synced.
std::uint64_t card_hash(std::string_view text);
// A checksum of each memo line that is not blank, trailing blanks left out, in memo order.
std::vector<std::uint32_t> memo_line_sums(const book::Memo& memo);
std::uint32_t memo_line_sum(std::string_view line);

enum class StateRead { read, none, damaged, failed };
// The state in `directory`; `none` (an empty state) before the first sync. A file that is
// not whole, or not one this writes, is `damaged`, with `problem` saying where.
StateRead read_sync_state(platform::FileSystem& files, const std::string& directory,
                          SyncState& state, std::string& problem);
// Puts the state in place, durable when this returns ok.
platform::FileStatus write_sync_state(platform::FileSystem& files, const std::string& directory,
                                      const SyncState& state);

}  // namespace kithly::exchange
