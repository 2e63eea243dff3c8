#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "book/records.h"

// How an entry of the card store lies in CARDS: cut into records of 492 bytes, PART 0, 1,
// 2 ... in order, every one full but the last. The one place that cuts an entry and puts it
// back together, for the program, the tool's readers and its check alike.
namespace kithly::book {

inline constexpr std::size_t kPartBytes = sizeof(CardRecord::BYTES);
// PART is a SHORT: an entry holds up to 32767 parts, some 16 MB.
inline constexpr std::size_t kMostParts = 32767;

// The records an entry of `size` bytes takes (an empty one takes one).
std::size_t parts_for(std::size_t size);

// Sets `record` to part `part` of `payload` for `person`.
void fill_part(CardRecord& record, std::uint32_t person, std::size_t part,
               std::string_view payload);

// Puts an entry back together from its records in key order.
class PartsReader {
 public:
  // Appends the next record of the person; false, with problem() saying why, when it does
  // not follow the ones before it as fill_part cuts an entry.
  bool take(const CardRecord& record);
  // After the last record: false, with problem() saying why, when no record was taken or
  // the entry does not begin with its UID line.
  bool whole();

  std::size_t parts() const { return parts_; }
  const std::string& payload() const { return payload_; }
  std::string& payload() { return payload_; }
  const std::string& problem() const { return problem_; }

 private:
  std::string payload_;
  std::size_t parts_ = 0;
  std::string problem_;
};

}  // namespace kithly::book
