#include "exchange/people_import.h"

#include <optional>

#include "book/card_identity.h"
#include "book/globals.h"
#include "store/key_layout.h"

namespace kithly::exchange {

namespace {

bool same_key_text(std::string_view a, std::string_view b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (store::key_byte(static_cast<std::uint8_t>(a[i])) !=
        store::key_byte(static_cast<std::uint8_t>(b[i])))
      return false;
  return true;
}

// A commit that saved everything but left the keys behind: they are rebuilt now, or by the
// next open when that fails as well.
void catch_up_keys(store::KeyedFile& file) {
  if (file.error_code() == store::error::kRebuildKeys) file.rebuild_keys();
}

}  // namespace

PeopleBatch::PeopleBatch(book::ProgramFiles& files, bool skip_existing)
    : files_(files), cards_(files.cards()), skip_existing_(skip_existing) {}

PeopleBatch::~PeopleBatch() {
  if (begun_) roll_back();
}

void PeopleBatch::fail(store::KeyedFile& file, const std::string& what) {
  outcome_.file_error = file.name() + ": " + what + ": " + file.error_text();
}

bool PeopleBatch::begin() {
  for (store::KeyedFile* file :
       {&files_.names(), &files_.category(), &files_.setup(), &files_.cards()}) {
    if (file->is_open()) continue;
    bool made = false;
    if (book::open_or_create(*file, &made) != store::error::kNone) {
      if (file->error_detail() == store::kHeldByAnotherProgram)
        outcome_.file_error = "KITHLY has the folder open: close it and import again";
      else
        fail(*file, "cannot open");
      unmake_new_files();
      return false;
    }
    if (made) made_.push_back(file);
  }
  store::KeyedFile& names = files_.names();
  store::KeyedFile& category = files_.category();
  names.begin_batch();
  if (names.error_code() != store::error::kNone) {
    fail(names, "starting the import");
    return false;
  }
  category.begin_batch();
  if (category.error_code() != store::error::kNone) {
    fail(category, "starting the import");
    names.rollback_batch();
    unmake_new_files();
    return false;
  }
  cards_.begin_batch();
  if (files_.cards().error_code() != store::error::kNone) {
    fail(files_.cards(), "starting the import");
    names.rollback_batch();
    category.rollback_batch();
    unmake_new_files();
    return false;
  }
  highest_before_ = names.highest_record_number();
  people_before_ = names.record_count();
  begun_ = true;
  return true;
}

// With highest_before_ at 120, record 121 is of this import, while record 45 is only if add() put
// it in reused_.
bool PeopleBatch::added_by_this_import(std::uint32_t record_number) const {
  return record_number > highest_before_ || reused_.contains(record_number);
}

bool PeopleBatch::in_book(const book::NamesBuffer& person) {
  // The people looked at are compared by name and birthday only: their memos stay unread.
  store::KeyedFile& names = files_.names();
  names.set_memo_reads(false);
  std::optional<bool> noted;
  if (namesakes_known()) noted = noted_in_book(person);
  bool found = noted.has_value() ? *noted : same_person_in_book(person);
  names.set_memo_reads(true);
  return found;
}

// The book's people are learnt in one pass over its records once the people looked for
// would otherwise cost more look-ups in the key than a quarter of the book: a few people
// added to a large book read no more than those few look-ups.
bool PeopleBatch::namesakes_known() {
  if (namesakes_ == Namesakes::of_this_import && ++looked_for_ * 4 > people_before_)
    learn_namesakes_of_book();
  return namesakes_ == Namesakes::of_everyone;
}

void PeopleBatch::learn_namesakes_of_book() {
  store::KeyedFile& names = files_.names();
  namesakes_ = Namesakes::of_everyone;
  for (std::uint32_t record = 1; record <= highest_before_; ++record) {
    names.get(record);
    if (names.error_code() == store::error::kRecordNotFound) continue;
    if (names.error_code() != store::error::kNone) namesakes_ = Namesakes::none;
    if (namesakes_ == Namesakes::none) return;
    const book::NamesRecord person = book::NAM;
    note_namesake(person, record);
  }
  // The key is read for namesakes no more: the pages its look-ups kept can go.
  if (namesakes_ == Namesakes::of_everyone) names.release_index(book::NAM_BY_LNAME);
}

// People with neither a last nor a first name have no entry in the key, and no namesake.
void PeopleBatch::note_namesake(const book::NamesRecord& person, std::uint32_t record) {
  if (namesakes_ == Namesakes::none || (person.LNAME.blank() && person.FNAME.blank())) return;
  noted_.note(person, record, holder_of(person));
}

// The record noted for the person becomes the current one, as the key would have found it.
// No answer when a record looked at cannot be read: the key tells of the damage as it did
// before, when it reaches that record.
std::optional<bool> PeopleBatch::noted_in_book(const book::NamesBuffer& person) {
  if (person.LNAME.blank() && person.FNAME.blank()) return false;
  const bool noted = noted_.record_of(person, holder_of(person)) != 0;
  if (namesakes_ == Namesakes::none) return std::nullopt;
  return noted;
}

// A record that cannot be read leaves every person after it to the key.
NamesakeFingerprints::Holds PeopleBatch::holder_of(const book::NamesRecord& person) {
  return [this, &person](std::uint32_t record) {
    store::KeyedFile& names = files_.names();
    names.get(record);
    if (names.error_code() != store::error::kNone) {
      namesakes_ = Namesakes::none;
      return false;
    }
    return same_key_text(book::NAM.LNAME.view(), person.LNAME.view()) &&
           same_key_text(book::NAM.FNAME.view(), person.FNAME.view()) &&
           book::NAM.BDAY.get() == person.BDAY.get();
  };
}

// On true the file's pointer rests on the matching record, which add() uses. False can also mean a
// failed read, with file_error set, so add() checks that next.
bool PeopleBatch::same_person_in_book(const book::NamesBuffer& person) {
  store::KeyedFile& names = files_.names();
  book::NAM = person;
  // Most people have no namesake: the key answers that without reading a record.
  names.get_by_key(book::NAM_BY_LNAME);
  if (names.error_code() == store::error::kRecordNotFound) return false;
  if (names.error_code() != store::error::kNone) {
    fail(names, "looking for the person");
    return false;
  }
  if (book::NAM.BDAY.get() == person.BDAY.get()) return true;
  names.set_at(book::NAM_BY_LNAME, names.pointer() + 1);
  while (!names.eof()) {
    names.next();
    if (names.error_code() != store::error::kNone) {
      fail(names, "looking for the person");
      return false;
    }
    // In key order namesakes stand together, so the first other name ends the search.
    if (!same_key_text(book::NAM.LNAME.view(), person.LNAME.view()) ||
        !same_key_text(book::NAM.FNAME.view(), person.FNAME.view()))
      return false;
    if (book::NAM.BDAY.get() == person.BDAY.get()) return true;
  }
  return false;
}

void PeopleBatch::add(const book::NamesBuffer& person, const std::string& which,
                      const std::string& payload) {
  if (!outcome_.file_error.empty() || (!begun_ && !begin())) return;
  store::KeyedFile& names = files_.names();
  if (in_book(person)) {
    ++(added_by_this_import(names.pointer()) ? outcome_.repeated : outcome_.existing);
    if (skip_existing_) return;
  }
  if (!outcome_.file_error.empty()) return;
  book::NAM = person;
  names.add();
  if (names.error_code() != store::error::kNone) return fail(names, "adding " + which);
  const std::uint32_t record = names.pointer();
  if (record <= highest_before_) reused_.insert(record);
  names.set_memo_reads(false);
  note_namesake(person, record);
  names.set_memo_reads(true);
  // In place of whatever an entry left for this record number held.
  if (!cards_.write(record, payload.empty() ? book::uid_payload(book::new_uid()) : payload)) {
    outcome_.file_error = cards_.error() + " (" + which + ")";
    return;
  }
  ++outcome_.people;
  add_category(person, which);
}

void PeopleBatch::change(std::uint32_t record, const book::NamesBuffer& person,
                         const std::string& which, const std::string& payload) {
  if (!outcome_.file_error.empty() || (!begun_ && !begin())) return;
  store::KeyedFile& names = files_.names();
  names.get(record);
  if (names.error_code() != store::error::kNone) return fail(names, "reading " + which);
  book::NAM = person;
  names.put();
  if (names.error_code() != store::error::kNone) return fail(names, "changing " + which);
  // Whoever the record held before may be in other records that nothing noted.
  namesakes_ = Namesakes::none;
  if (!cards_.write(record, payload)) {
    outcome_.file_error = cards_.error() + " (" + which + ")";
    return;
  }
  ++outcome_.changed;
  add_category(person, which);
}

void PeopleBatch::add_category(const book::NamesBuffer& person, const std::string& which) {
  store::KeyedFile& category = files_.category();
  if (person.CATEGORY.blank() || !known_categories_.insert(person.CATEGORY.str()).second) return;
  book::CAT.CATEGORY = person.CATEGORY;
  category.get_by_key(book::CAT_BY_CATEGORY);
  if (category.error_code() == store::error::kNone) return;
  if (category.error_code() != store::error::kRecordNotFound)
    return fail(category, "looking up the category of " + which);
  book::CAT.CATEGORY = person.CATEGORY;
  category.add();
  if (category.error_code() != store::error::kNone)
    return fail(category, "adding the category of " + which);
  ++outcome_.categories;
}

void PeopleBatch::roll_back() {
  files_.names().rollback_batch();
  files_.category().rollback_batch();
  cards_.rollback_batch();
  begun_ = false;
  unmake_new_files();
}

// A folder that had no book before an import that adds no one has none after it.
void PeopleBatch::unmake_new_files() {
  for (store::KeyedFile* file : made_) {
    file->unmake();
    if (file->error_code() != store::error::kNone && outcome_.file_error.empty())
      fail(*file, "removing the files made for the import");
  }
  made_.clear();
}

const AddOutcome& PeopleBatch::finish(bool keep) {
  if (begun_ && keep && outcome_.file_error.empty()) {
    begun_ = false;
    made_.clear();
    store::KeyedFile& names = files_.names();
    store::KeyedFile& category = files_.category();
    store::KeyedFile& cards = files_.cards();
    // The categories and the cards first: what they keep for people that a failed save of
    // NAMES then leaves out harms nobody (an entry is read only with its live person, and
    // the next add of its record number replaces it); people whose category or identity is
    // missing would be harmed.
    category.commit_batch();
    if (!store::saved(category)) {
      fail(category, "saving the new categories");
      cards_.rollback_batch();
      names.rollback_batch();
    } else {
      catch_up_keys(category);
      cards_.commit_batch();
      if (!store::saved(cards)) {
        fail(cards, "saving the cards of the people");
        names.rollback_batch();
      } else {
        catch_up_keys(cards);
        names.commit_batch();
        if (!store::saved(names)) fail(names, "saving the people");
        catch_up_keys(names);
      }
      if (!outcome_.file_error.empty() && outcome_.categories > 0)
        outcome_.file_error += " (the new categories were kept)";
    }
  } else if (begun_) {
    roll_back();
  }
  if (!keep || !outcome_.file_error.empty()) {
    outcome_.people = 0;
    outcome_.changed = 0;
    outcome_.categories = 0;
  }
  return outcome_;
}

}  // namespace kithly::exchange
