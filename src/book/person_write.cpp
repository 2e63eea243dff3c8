#include "book/person_write.h"

#include "book/action.h"
#include "book/card_identity.h"
#include "book/card_store.h"
#include "book/program_files.h"

namespace kithly::book {

namespace {

// The step is the same whether it ran before or not, so it is tried once more after keys
// found damaged are rebuilt.
template <typename Step>
void keep_identity(store::KeyedFile& cards, Step step) {
  CardStore store(cards);
  if (step(store) || cards.error_code() != store::error::kRebuildKeys) return;
  cards.rebuild_keys();
  if (cards.error_code() == store::error::kNone) step(store);
}

}  // namespace

int write_person(store::KeyedFile& names) {
  const std::int16_t action = ACTION;
  const std::uint32_t before = names.pointer();
  const int code = write_as_action(names);
  // NAMES is the truth and is written first. A card store step that fails after it does
  // not undo the save: the person keeps the identity derived from the record number, or a
  // stale entry until the next add of that record number replaces it. The user is not
  // stopped for it; kithly-tool check names a card store that cannot be read. Without an
  // open card store (start_up.cpp) the book goes on without identities kept.
  store::KeyedFile& cards = CARDS();
  if (!store::saved(names) || !cards.is_open()) return code;
  if (action == kAdd) {
    const std::uint32_t record = names.pointer();
    const std::string payload = uid_payload(new_uid());
    keep_identity(cards, [&](CardStore& store) { return store.write(record, payload); });
  } else if (action == kDelete) {
    keep_identity(cards, [&](CardStore& store) { return store.remove(before); });
  }
  return code;
}

}  // namespace kithly::book
