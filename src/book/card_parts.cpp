#include "book/card_parts.h"

#include <algorithm>

#include "book/card_identity.h"

namespace kithly::book {

std::size_t parts_for(std::size_t size) {
  return size == 0 ? 1 : (size + kPartBytes - 1) / kPartBytes;
}

void fill_part(CardRecord& record, std::uint32_t person, std::size_t part,
               std::string_view payload) {
  const std::string_view bytes =
      payload.substr(std::min(payload.size(), part * kPartBytes), kPartBytes);
  record.PERSON = static_cast<std::int32_t>(person);
  record.PART = static_cast<std::int16_t>(part);
  record.LENGTH = static_cast<std::int16_t>(bytes.size());
  record.BYTES = bytes;
}

bool PartsReader::take(const CardRecord& record) {
  const std::int16_t part = record.PART;
  const std::int16_t length = record.LENGTH;
  if (part < 0 || static_cast<std::size_t>(part) != parts_) {
    problem_ = part >= 0 && static_cast<std::size_t>(part) < parts_
                   ? "part " + std::to_string(part) + " is there twice"
                   : "part " + std::to_string(parts_) + " is missing";
    return false;
  }
  if (length < 0 || static_cast<std::size_t>(length) > kPartBytes) {
    problem_ =
        "part " + std::to_string(part) + " says it holds " + std::to_string(length) + " bytes";
    return false;
  }
  if (parts_ > 0 && payload_.size() != parts_ * kPartBytes) {
    problem_ = "part " + std::to_string(parts_ - 1) + " is short, but part " +
               std::to_string(part) + " follows it";
    return false;
  }
  payload_.append(record.BYTES.view().substr(0, static_cast<std::size_t>(length)));
  ++parts_;
  return true;
}

bool PartsReader::whole() {
  if (parts_ == 0) {
    problem_ = "there is no part 0";
    return false;
  }
  if (uid_of_payload(payload_).empty()) {
    problem_ = "it does not begin with its UID line";
    return false;
  }
  return true;
}

}  // namespace kithly::book
