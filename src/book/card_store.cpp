#include "book/card_store.h"

#include <algorithm>

#include "book/card_identity.h"
#include "book/card_parts.h"
#include "book/globals.h"

namespace kithly::book {

CardStore::CardStore(store::KeyedFile& cards) : cards_(cards) {}

bool CardStore::fail(std::uint32_t person, const std::string& what) {
  error_ = cards_.name() + ": person " + std::to_string(person) + ": " + what;
  return false;
}

bool CardStore::file_failed(std::uint32_t person, const std::string& what) {
  return fail(person, what + ": " + cards_.error_text());
}

bool CardStore::scan(std::uint32_t person, const std::function<bool()>& each) {
  CRD.PERSON = static_cast<std::int32_t>(person);
  CRD.PART = 0;
  cards_.set_at(CRD_BY_PERSON);
  if (cards_.error_code() != store::error::kNone) return file_failed(person, "finding the entry");
  while (!cards_.eof()) {
    cards_.next();
    if (cards_.error_code() != store::error::kNone) return file_failed(person, "reading the entry");
    if (static_cast<std::uint32_t>(CRD.PERSON.get()) != person || !each()) break;
  }
  return true;
}

bool CardStore::records_of(std::uint32_t person, std::vector<std::uint32_t>& records) {
  return scan(person, [&] {
    records.push_back(cards_.pointer());
    return true;
  });
}

std::optional<std::string> CardStore::payload(std::uint32_t person) {
  error_.clear();
  PartsReader parts;
  bool follows = true;
  if (!scan(person, [&] { return follows = parts.take(CRD); })) return std::nullopt;
  if (follows && parts.parts() == 0) return std::nullopt;
  if (!follows || !parts.whole()) {
    fail(person, "the entry is damaged: " + parts.problem());
    return std::nullopt;
  }
  return std::move(parts.payload());
}

bool CardStore::write(std::uint32_t person, std::string_view payload) {
  error_.clear();
  if (uid_of_payload(payload).empty())
    return fail(person, "the entry does not begin with a UID line");
  const std::size_t parts = parts_for(payload.size());
  if (parts > kMostParts)
    return fail(person, "the entry of " + std::to_string(payload.size()) +
                            " bytes is larger than the card store holds");
  std::vector<std::uint32_t> records;
  return records_of(person, records) && replace(person, payload, parts, records);
}

bool CardStore::remove(std::uint32_t person) {
  error_.clear();
  std::vector<std::uint32_t> records;
  return records_of(person, records) && (records.empty() || replace(person, {}, 0, records));
}

bool CardStore::replace(std::uint32_t person, std::string_view payload, std::size_t parts,
                        const std::vector<std::uint32_t>& records) {
  const std::size_t saves = std::max(parts, records.size());
  // One save is whole or not at all by itself; more are made whole by a batch.
  const bool own_batch = !in_batch_ && saves > 1;
  if (own_batch) {
    cards_.begin_batch();
    if (cards_.error_code() != store::error::kNone) return file_failed(person, "starting the save");
  }
  bool ok = true;
  for (std::size_t k = 0; ok && k < saves; ++k) {
    if (k < records.size()) {
      cards_.get(records[k]);
      if (cards_.error_code() != store::error::kNone) {
        ok = file_failed(person, "reading the entry");
        break;
      }
    }
    if (k < parts) {
      fill_part(CRD, person, k, payload);
      if (k < records.size())
        cards_.put();
      else
        cards_.add();
    } else {
      cards_.remove();
    }
    if (!store::saved(cards_)) ok = file_failed(person, "saving the entry");
  }
  if (own_batch && ok) {
    cards_.commit_batch();
    if (!store::saved(cards_)) ok = file_failed(person, "saving the entry");
  } else if (own_batch) {
    cards_.rollback_batch();
  }
  // Saved, with the keys behind: they are made whole now, or by the next open.
  if (ok && !in_batch_ && cards_.error_code() == store::error::kRebuildKeys) cards_.rebuild_keys();
  return ok;
}

void CardStore::begin_batch() {
  cards_.begin_batch();
  in_batch_ = cards_.error_code() == store::error::kNone;
}

void CardStore::commit_batch() {
  in_batch_ = false;
  cards_.commit_batch();
}

void CardStore::rollback_batch() {
  in_batch_ = false;
  cards_.rollback_batch();
}

}  // namespace kithly::book
