#include "store/committed_index.h"

#include <algorithm>
#include <cstring>

#include "store/keyed_file.h"

namespace kithly::store {

Status CommittedIndex::open(platform::FileSystem& files, const std::string& directory,
                            const FileDef& def, int key, std::uint64_t kept_bytes) {
  if (key < 1 || static_cast<std::size_t>(key) > def.keys.size())
    return Status::error(error::kInvalidKey, def.name);
  name_ = def.name;
  const KeyDef& key_def = def.keys[static_cast<std::size_t>(key - 1)];
  layout_.emplace(def, key_def);
  widths_.clear();
  for (std::size_t field : key_def.components) widths_.push_back(def.fields[field].width);
  int passes = 0;
  Status status =
      settled_committed_pass(files, directory, def, key, kept_bytes, {}, order_, passes);
  order_.found.records = static_cast<std::uint32_t>(order_.count);
  return status;
}

std::size_t CommittedIndex::seek(std::span<const std::uint8_t> record) {
  // An entry begins with 0 when the record has a key value, then the value (committed_pass.h);
  // a record without one sorts after every value.
  const std::size_t compared = 1 + layout_->value_size();
  wanted_.assign(compared, 0);
  if (!layout_->make_value(record.data(), wanted_.data() + 1)) wanted_[0] = 1;
  std::size_t low = 0;
  std::size_t high = order_.count;
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    if (std::memcmp(order_.entry(mid), wanted_.data(), compared) < 0)
      low = mid + 1;
    else
      high = mid;
  }
  return low;
}

bool CommittedIndex::has_sought(std::size_t place, std::size_t components) const {
  std::size_t compared = 1;
  for (std::size_t c = 0; c < components && c < widths_.size(); ++c) compared += widths_[c];
  return std::memcmp(order_.entry(place), wanted_.data(), compared) == 0;
}

Status CommittedIndex::read(std::size_t place, std::span<std::uint8_t> record,
                            std::span<char> memo) {
  bool moved = false;
  Status status = read_entry(order_, order_.entry(place), record, memo, buffers_, moved);
  if (!status.ok()) return status;
  if (moved)
    return Status::error(error::kIoError, name_ + " changed while it was read; read it again");
  return {};
}

}  // namespace kithly::store
