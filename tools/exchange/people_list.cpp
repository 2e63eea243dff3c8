#include "exchange/people_list.h"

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
  // Record numbers start at 1. Damaged numbers are added in this pass alone, so a record met
  // damaged in both is listed once.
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
    // People with either name filled belong to the first pass; only those with both blank are
    // handed on here.
    if (buffer.LNAME.blank() && buffer.FNAME.blank()) take(buffer, number);
  }
  return true;
}

store::Status for_each_person(
    platform::FileSystem& files, const std::string& directory, book::NamesBuffer& buffer,
    const std::function<void(const book::NamesBuffer&, std::uint32_t)>& take,
    store::CommittedFindings& found, const store::CommittedFilter& wanted) {
  return store::read_committed(
      files, directory, book::names_def(), book::NAM_BY_LNAME,
      book::record_bytes<book::NamesRecord>(buffer), book::memo_chars(buffer.MEMO),
      [&](std::uint32_t n) { take(buffer, n); }, found, store::kKeptSlotBytes, wanted);
}

}  // namespace kithly::exchange
