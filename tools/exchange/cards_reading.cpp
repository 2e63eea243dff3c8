#include "exchange/cards_reading.h"

#include "book/card_identity.h"
#include "book/card_parts.h"
#include "store/data_identity.h"
#include "store/keyed_file.h"

namespace kithly::exchange {

store::Status CardsReading::open(platform::FileSystem& files, const std::string& directory) {
  index_.reset();
  names_identity_ = 0;
  store::Status status =
      store::read_data_identity(files, directory, book::names_def(), names_identity_);
  if (!status.ok() && status.code != store::error::kFileNotFound) return status;
  const store::FileDef& def = book::cards_def();
  if (!files.exists(platform::join_path(directory, def.name))) {
    const std::string left = store::left_of_a_missing_data_file(def, files, directory);
    if (left.empty()) return {};
    return store::Status::error(store::error::kMissingBesideItsFiles, left);
  }
  index_.emplace();
  // The records are read again as each is asked for, and must be as the pass found them:
  // none is handed on from a state the file has left since.
  status = index_->open(files, directory, def, book::CRD_BY_PERSON, 0);
  if (!status.ok()) index_.reset();
  return status;
}

template <typename Enough>
bool CardsReading::read_parts(std::uint32_t person, std::string& payload, bool& found,
                              Enough enough) {
  error_ = {};
  found = false;
  if (!index_) return true;
  book::PartsReader parts;
  const auto fail = [&](int code, const std::string& why) {
    error_ = store::Status::error(
        code, book::cards_def().name + ": person " + std::to_string(person) + ": " + why);
    return false;
  };
  record_.PERSON = static_cast<std::int32_t>(person);
  record_.PART = 0;
  // The person's records lie together from their part 0 on, all with their PERSON.
  for (std::size_t place = index_->seek(book::record_bytes(record_));
       place < index_->end() && index_->has_sought(place, 1) && !enough(parts.payload()); ++place) {
    store::Status status = index_->read(place, book::record_bytes(record_), {});
    if (!status.ok()) return fail(status.code, status.detail);
    if (!parts.take(record_))
      return fail(store::error::kDataFileDamaged, "the entry is damaged: " + parts.problem());
  }
  if (parts.parts() == 0) return true;
  if (!parts.whole())
    return fail(store::error::kDataFileDamaged, "the entry is damaged: " + parts.problem());
  found = true;
  payload = std::move(parts.payload());
  return true;
}

std::optional<std::string> CardsReading::payload(std::uint32_t person) {
  std::string payload;
  bool found = false;
  if (!read_parts(person, payload, found, [](const std::string&) { return false; }) || !found)
    return std::nullopt;
  return payload;
}

std::string CardsReading::uid(std::uint32_t person) {
  std::string payload;
  bool found = false;
  // The UID line is all that is wanted of an entry that may hold megabytes.
  const bool read = read_parts(person, payload, found, [](const std::string& so_far) {
    return so_far.find("\r\n") != std::string::npos;
  });
  return read && found ? book::uid_of_payload(payload) : book::derived_uid(names_identity_, person);
}

}  // namespace kithly::exchange
