#include "store/key_layout.h"

#include "base/bytes.h"
#include "base/crc32c.h"

namespace kithly::store {

std::string key_text(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(key_byte(static_cast<std::uint8_t>(c)));
  return out;
}

KeyLayout::KeyLayout(const FileDef& def, const KeyDef& key) {
  std::vector<std::uint8_t> shape;
  for (std::size_t index : key.components) {
    const FieldDef& field = def.fields[index];
    parts_.push_back({field.type, field.offset, field.width});
    value_size_ += field.width;
    std::uint8_t bytes[5] = {static_cast<std::uint8_t>(field.type)};
    // Each component adds five bytes to the checksummed shape. Names are not among them, so
    // renaming a field keeps the signature, while moving or reordering components changes the
    // bytes it is computed from.
    base::put_u16(bytes + 1, field.offset);
    base::put_u16(bytes + 3, field.width);
    shape.insert(shape.end(), bytes, bytes + 5);
  }
  signature_ = base::crc32c(shape.data(), shape.size());
}

bool KeyLayout::make_value(const std::uint8_t* record, std::uint8_t* out) const {
  bool blank = true;
  for (const Part& part : parts_) {
    const std::uint8_t* in = record + part.offset;
    switch (part.type) {
      case base::FieldType::text:
        for (std::uint16_t i = 0; i < part.width; ++i) {
          std::uint8_t c = in[i];
          if (c != ' ') blank = false;
          out[i] = key_byte(c);
        }
        break;
      case base::FieldType::short_int:
      case base::FieldType::long_int:
        // Stored little-endian; the value bytes are big-endian with the sign bit flipped.
        for (std::uint16_t i = 0; i < part.width; ++i) {
          std::uint8_t c = in[part.width - 1 - i];
          if (c != 0) blank = false;
          out[i] = i == 0 ? static_cast<std::uint8_t>(c ^ 0x80) : c;
        }
        break;
    }
    out += part.width;
  }
  return !blank;
}

bool valid_definition(const FileDef& def, std::size_t record_size, std::size_t memo_size) {
  if (def.record_size == 0 || def.record_size != record_size || def.memo_size != memo_size)
    return false;
  if (def.keys.size() > 36 * 36 - 1 || def.name.empty()) return false;
  for (const FieldDef& field : def.fields) {
    if (field.offset + field.width > def.record_size || field.width == 0) return false;
    if (field.type == base::FieldType::short_int && field.width != 2) return false;
    if (field.type == base::FieldType::long_int && field.width != 4) return false;
  }
  for (const KeyDef& key : def.keys) {
    std::size_t size = 0;
    for (std::size_t index : key.components) {
      // This test must come before the width is read through the same index.
      if (index >= def.fields.size()) return false;
      size += def.fields[index].width;
    }
    // A key entry must fit several to a page.
    if (key.components.empty() || size > 255) return false;
  }
  return true;
}

}  // namespace kithly::store
