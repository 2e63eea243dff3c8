#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/file_def.h"

// How a key's value is made from a record: the components side by side, text at full
// width with a-z upper-cased, numbers with the sign bit flipped and the most significant
// byte first, so that comparing values byte by byte sorts them as the key orders records.
namespace kithly::store {

// A text byte as a key compares it: a-z upper-cased, every other byte as it is.
constexpr std::uint8_t key_byte(std::uint8_t c) {
  return (c >= 'a' && c <= 'z') ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}

// Text as a key compares it, so that values a key holds as one compare equal.
std::string key_text(std::string_view text);

class KeyLayout {
 public:
  KeyLayout(const FileDef& def, const KeyDef& key);

  // Bytes of the key value; a key entry is this plus 4 bytes of record number.
  std::size_t value_size() const { return value_size_; }
  std::size_t entry_size() const { return value_size_ + 4; }
  // Identifies the components' types, offsets and widths, so that a key file made for
  // another layout is not taken for this one.
  std::uint32_t signature() const { return signature_; }

  // Writes the value of `record` to `out`; false when every component is blank or zero,
  // which means the record has no entry in this key.
  bool make_value(const std::uint8_t* record, std::uint8_t* out) const;

 private:
  struct Part {
    base::FieldType type;
    std::uint16_t offset;
    std::uint16_t width;
  };
  std::vector<Part> parts_;
  std::size_t value_size_ = 0;
  std::uint32_t signature_ = 0;
};

// Whether the definition can be used with buffers of these sizes: fields inside the
// record, key components naming fields, at most 1295 keys (two base-36 digits).
bool valid_definition(const FileDef& def, std::size_t record_size, std::size_t memo_size);

}  // namespace kithly::store
