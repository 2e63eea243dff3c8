#include "exchange/people_list.h"

#include <algorithm>

#include "base/bytes.h"
#include "store/key_layout.h"

namespace kithly::exchange {

namespace {

bool is_damage(int code) {
  return code == store::error::kDataFileDamaged || code == store::error::kMemoFileDamaged;
}

std::string read_error(const store::KeyedFile& names, const std::string& what) {
  return names.name() + ": " + what + ": " + names.error_text();
}

}  // namespace

bool for_each_person(store::KeyedFile& names, const book::NamesBuffer& buffer,
                     const std::function<void(const book::NamesBuffer&, std::uint32_t)>& take,
                     std::vector<std::uint32_t>& damaged, std::string& error) {
  names.set_start(book::NAM_BY_LNAME);
  if (names.error_code() != store::error::kNone) {
    error = read_error(names, "reading in last-name order");
    return false;
  }
  while (!names.eof()) {
    names.next();
    // Named below, where every record is read by its number.
    if (is_damage(names.error_code())) continue;
    if (names.error_code() != store::error::kNone) {
      error = read_error(names, "reading in last-name order");
      return false;
    }
    take(buffer, names.pointer());
  }
  for (std::uint32_t number = 1; number <= names.highest_record_number(); ++number) {
    names.get(number);
    if (names.error_code() == store::error::kRecordNotFound) continue;  // a deleted record
    if (is_damage(names.error_code())) {
      damaged.push_back(number);
      continue;
    }
    if (names.error_code() != store::error::kNone) {
      error = read_error(names, "reading record " + std::to_string(number));
      return false;
    }
    if (buffer.LNAME.blank() && buffer.FNAME.blank()) take(buffer, number);
  }
  return true;
}

void for_each_person(const store::CommittedImage& image, book::NamesBuffer& buffer,
                     const std::function<void(const book::NamesBuffer&, std::uint32_t)>& take,
                     std::vector<std::uint32_t>& damaged) {
  const store::FileDef& def = book::names_def();
  store::KeyLayout layout(def, def.keys[book::NAM_BY_LNAME - 1]);
  std::span<std::uint8_t> record = book::record_bytes<book::NamesRecord>(buffer);
  std::span<char> memo = book::memo_chars(buffer.MEMO);
  // Each entry is the key value, then the record number most significant byte first, so
  // that sorting the bytes gives the key's order.
  std::vector<std::uint8_t> entries;
  std::vector<std::uint32_t> unnamed;
  std::vector<std::uint8_t> value(layout.value_size());
  for (std::uint32_t n = 1; n <= image.highest(); ++n) {
    store::CommittedImage::Slot slot = image.record(n, record, memo);
    if (slot == store::CommittedImage::Slot::damaged) damaged.push_back(n);
    if (slot != store::CommittedImage::Slot::live) continue;
    if (!layout.make_value(record.data(), value.data())) {
      unnamed.push_back(n);
      continue;
    }
    entries.insert(entries.end(), value.begin(), value.end());
    entries.resize(entries.size() + 4);
    base::put_be32(entries.data() + entries.size() - 4, n);
  }
  std::size_t size = layout.entry_size();
  std::vector<std::size_t> order(entries.size() / size);
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i * size;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return std::lexicographical_compare(entries.begin() + a, entries.begin() + a + size,
                                        entries.begin() + b, entries.begin() + b + size);
  });
  auto hand_on = [&](std::uint32_t n) {
    static_cast<void>(image.record(n, record, memo));
    take(buffer, n);
  };
  for (std::size_t at : order) {
    hand_on(base::get_be32(entries.data() + at + size - 4));
  }
  for (std::uint32_t n : unnamed) hand_on(n);
}

}  // namespace kithly::exchange
