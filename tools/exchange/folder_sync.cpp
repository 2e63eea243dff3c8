#include "exchange/folder_sync.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "base/code_page_437.h"
#include "book/card_identity.h"
#include "book/card_store.h"
#include "book/globals.h"
#include "exchange/card_file.h"
#include "exchange/memo_labels.h"
#include "exchange/people_import.h"
#include "exchange/stored_card.h"
#include "exchange/sync_merge.h"
#include "exchange/sync_state.h"
#include "exchange/vcard_export.h"
#include "exchange/write_failure.h"
#include "store/data_identity.h"
#include "store/key_layout.h"

namespace kithly::exchange {

namespace {

constexpr VcardVersion kFolderVersion = VcardVersion::v3_0;

struct InBook {
  std::uint32_t record = 0;
  std::uint64_t hash = 0;
};

struct InFolder {
  std::string file;
  std::uint64_t hash = 0;
};

// What is to become of one person.
enum class Step {
  keep,              // the same on both sides since the last sync
  to_folder,         // the book's card written to the folder (an add, or a change)
  to_book,           // the folder's card taken into the book (an add, or a change merged)
  both,              // changed on both sides: merged, and written to both
  first_meeting,     // on both sides, never synced: merged, written where it differs
  delete_in_book,    // deleted in the folder, unchanged in the book
  delete_in_folder,  // deleted in the book, unchanged in the folder
  forget,            // deleted on both sides
};

struct Plan {
  std::string uid;
  Step step = Step::keep;
  std::optional<InBook> book;
  std::optional<InFolder> folder;
  const SyncedPerson* last = nullptr;  // the state of the last sync, if any
};

std::string who_of(const book::NamesBuffer& person, const std::string& uid) {
  std::string name = base::cp437_to_utf8(person.FULL_NAME.clip());
  return name.empty() ? uid : name;
}

// Name and e-mail, as two people are met at a first sync.
std::string meeting_key(const book::NamesBuffer& person) {
  std::vector<std::string> emails = email_addresses(person.MEMO);
  std::string email = emails.empty() ? "" : store::key_text(emails.front());
  return store::key_text(person.LNAME.clip()) + "\n" + store::key_text(person.FNAME.clip()) + "\n" +
         email;
}

class FolderSync {
 public:
  FolderSync(book::ProgramFiles& files, CardFolder& folder, const SyncSettings& settings)
      : files_(files), folder_(folder), settings_(settings), cards_(files.cards()) {}

  SyncOutcome run();

 private:
  bool open_book();
  bool read_state();
  bool read_book();
  bool read_folder();
  void plan();
  void meet_by_name();
  bool guarded();
  void tell_plan();
  bool apply();
  bool delete_in_book();
  bool write_book();
  bool write_folder();
  bool write_state();

  bool fail(const std::string& what) {
    outcome_.failure = what;
    return false;
  }
  bool file_failed(const store::KeyedFile& file, const std::string& what) {
    if (file.error_detail() == store::kHeldByAnotherProgram) {
      outcome_.held_by_program = true;
      return fail("KITHLY has the folder open: close it and sync again");
    }
    return fail(file.name() + ": " + what + ": " + file.error_text());
  }
  void say(const std::string& line) const {
    if (settings_.say) settings_.say(line);
  }

  // The person of `record` into `person`, with their card store entry.
  bool read_person(std::uint32_t record, book::NamesBuffer& person,
                   std::optional<std::string>& payload);
  std::string uid_of(std::uint32_t record, const std::optional<std::string>& payload) const {
    return payload ? book::uid_of_payload(*payload) : book::derived_uid(names_identity_, record);
  }
  std::optional<CardOfFile> read_folder_card(const std::string& file, std::string& bytes);
  std::string card_text(const book::NamesBuffer& person, std::uint32_t record,
                        const std::string& uid, const std::optional<std::string>& payload);
  SyncedPerson synced(const std::string& file, const std::string& book_text,
                      const book::NamesBuffer& in_book, const std::string& folder_text);

  // What one plan does to the book and to the folder, worked out before anything is written.
  struct Work {
    Plan plan;
    std::optional<book::NamesBuffer> person;  // to store in the book
    std::string payload;                      // its card store entry
    std::optional<std::string> card;          // to write to the folder
    std::string file;                         // the card's file
    std::string folder_bytes;                 // the folder's card as it stays, when not written
    std::string book_text;                    // the book's card once written
    std::string who;
    bool store_in_book = false;  // the person is stored: they differ from the book's
  };
  bool work_out(Plan& plan, Work& work);

  book::ProgramFiles& files_;
  CardFolder& folder_;
  const SyncSettings& settings_;
  book::CardStore cards_;
  SyncOutcome outcome_;
  SyncState state_;
  std::uint64_t names_identity_ = 0;
  std::map<std::string, InBook> in_book_;
  std::map<std::string, InFolder> in_folder_;
  std::set<std::string> unknown_;  // UIDs whose folder card cannot be read: left as they are
  std::vector<Plan> plans_;
  std::vector<Work> work_;
};

bool FolderSync::open_book() {
  for (store::KeyedFile* file :
       {&files_.names(), &files_.category(), &files_.setup(), &files_.cards()}) {
    if (file->is_open()) continue;
    if (settings_.dry_run) {
      file->open();
      // A book not made yet is an empty one.
      if (file->error_code() == store::error::kFileNotFound && file == &files_.names()) return true;
    } else {
      book::open_or_create(*file);
    }
    if (file->error_code() != store::error::kNone) return file_failed(*file, "cannot open");
  }
  store::Status status = store::read_data_identity(files_.file_system(), files_.directory(),
                                                   book::names_def(), names_identity_);
  if (!status.ok()) return fail("NAMES.DAT: cannot be read: " + status.detail);
  return true;
}

bool FolderSync::read_state() {
  std::string problem;
  switch (read_sync_state(files_.file_system(), files_.directory(), state_, problem)) {
    case StateRead::none:
      return true;
    case StateRead::failed:
      return fail(std::string(kSyncStateName) + ": cannot be read");
    case StateRead::damaged:
      return fail(std::string(kSyncStateName) + ": " + problem +
                  "; remove it to sync as for the first time (people are met by UID, none "
                  "is doubled)");
    case StateRead::read:
      break;
  }
  if (state_.folder != settings_.folder_name) {
    say("the last sync was with " + state_.folder + "; this is a first sync with " +
        settings_.folder_name);
    state_ = {};
  }
  return true;
}

bool FolderSync::read_person(std::uint32_t record, book::NamesBuffer& person,
                             std::optional<std::string>& payload) {
  store::KeyedFile& names = files_.names();
  names.get(record);
  if (names.error_code() != store::error::kNone) return false;
  person = book::NAM;
  payload = cards_.payload(record);
  if (!payload && !cards_.error().empty())
    return fail(cards_.error() + "; kithly-tool check tells more");
  return true;
}

std::string FolderSync::card_text(const book::NamesBuffer& person, std::uint32_t record,
                                  const std::string& uid,
                                  const std::optional<std::string>& payload) {
  ExportedCard card = exported_card(person, record, kFolderVersion, KeptCard{uid, payload});
  if (!card.problem.empty()) say(card.problem + "; its card is made of the fields of NAMES");
  return card.text;
}

bool FolderSync::read_book() {
  store::KeyedFile& names = files_.names();
  if (!names.is_open()) return true;
  const std::uint32_t highest = names.highest_record_number();
  for (std::uint32_t record = 1; record <= highest; ++record) {
    book::NamesBuffer person;
    std::optional<std::string> payload;
    if (!read_person(record, person, payload)) {
      if (!outcome_.failure.empty()) return false;
      if (names.error_code() == store::error::kRecordNotFound) continue;
      return file_failed(names, "reading record " + std::to_string(record));
    }
    const std::string uid = uid_of(record, payload);
    const std::uint64_t hash = card_hash(card_text(person, record, uid, payload));
    if (!in_book_.emplace(uid, InBook{record, hash}).second) {
      ++outcome_.left_alone;
      say(who_of(person, uid) + " (record " + std::to_string(record) +
          "): left alone: another person in the book has the same UID (" + uid + ")");
    }
  }
  return true;
}

std::optional<CardOfFile> FolderSync::read_folder_card(const std::string& file,
                                                       std::string& bytes) {
  bool too_long = false;
  const platform::FileStatus status = folder_.read(file, bytes, too_long);
  if (status != platform::FileStatus::ok) {
    fail(folder_.path() + "/" + file + ": cannot be read: " + write_failure_text(status));
    return std::nullopt;
  }
  std::string problem = "larger than a card can be";
  std::optional<CardOfFile> card = too_long ? std::nullopt : read_card_file(bytes, file, problem);
  if (!card) fail(folder_.path() + "/" + file + ": " + problem);
  return card;
}

bool FolderSync::read_folder() {
  std::vector<std::string> names;
  platform::FileStatus status = settings_.dry_run ? platform::FileStatus::ok : folder_.make();
  if (status == platform::FileStatus::ok) status = folder_.card_files(names);
  if (status == platform::FileStatus::not_found && settings_.dry_run) return true;
  if (status != platform::FileStatus::ok)
    return fail(folder_.path() + ": cannot be read: " + write_failure_text(status));
  std::map<std::string, std::string> synced_files;  // file to UID, as the state has them
  for (const auto& [uid, person] : state_.people) synced_files[person.file] = uid;
  for (const std::string& name : names) {
    std::string bytes;
    bool too_long = false;
    status = folder_.read(name, bytes, too_long);
    if (status != platform::FileStatus::ok)
      return fail(folder_.path() + "/" + name + ": cannot be read: " + write_failure_text(status));
    const std::uint64_t hash = card_hash(bytes);
    std::string uid;
    auto known = synced_files.find(name);
    if (known != synced_files.end() && !too_long &&
        state_.people.at(known->second).folder_card == hash) {
      uid = known->second;
    } else {
      std::string problem = "larger than a card can be";
      std::optional<CardOfFile> card =
          too_long ? std::nullopt : read_card_file(bytes, name, problem);
      if (!card) {
        ++outcome_.left_alone;
        say(name + ": left alone: " + problem);
        if (known != synced_files.end()) unknown_.insert(known->second);
        continue;
      }
      uid = card->card.uid;
    }
    auto [at, added] = in_folder_.emplace(uid, InFolder{name, hash});
    if (added) continue;
    // Two files of one UID: the one the last sync knew stays the person's.
    std::string other = name;
    if (known != synced_files.end() && known->second == uid) {
      other = at->second.file;
      at->second = InFolder{name, hash};
    }
    ++outcome_.left_alone;
    say(other + ": left alone: " + at->second.file + " has the same UID (" + uid + ")");
  }
  return true;
}

void FolderSync::plan() {
  std::set<std::string> uids;
  for (const auto& [uid, person] : state_.people) uids.insert(uid);
  for (const auto& [uid, person] : in_book_) uids.insert(uid);
  for (const auto& [uid, card] : in_folder_) uids.insert(uid);
  for (const std::string& uid : uids) {
    if (unknown_.contains(uid)) continue;
    Plan plan;
    plan.uid = uid;
    if (auto it = in_book_.find(uid); it != in_book_.end()) plan.book = it->second;
    if (auto it = in_folder_.find(uid); it != in_folder_.end()) plan.folder = it->second;
    if (auto it = state_.people.find(uid); it != state_.people.end()) plan.last = &it->second;
    const SyncedPerson* last = plan.last;
    const bool book_changed = plan.book && last && plan.book->hash != last->book_card;
    const bool folder_changed = plan.folder && last && plan.folder->hash != last->folder_card;
    if (!last)
      plan.step = plan.book && plan.folder ? Step::first_meeting
                  : plan.book              ? Step::to_folder
                                           : Step::to_book;
    else if (plan.book && plan.folder)
      plan.step = book_changed && folder_changed ? Step::both
                  : book_changed                 ? Step::to_folder
                  : folder_changed               ? Step::to_book
                                                 : Step::keep;
    else if (plan.book)
      plan.step = book_changed ? Step::to_folder : Step::delete_in_book;
    else if (plan.folder)
      plan.step = folder_changed ? Step::to_book : Step::delete_in_folder;
    else
      plan.step = Step::forget;
    plans_.push_back(std::move(plan));
  }
  meet_by_name();
}

// A person in the book and a card in the folder that have never been synced, under UIDs of
// their own, are one person when their names and first e-mail (or the lack of one) agree.
void FolderSync::meet_by_name() {
  std::multimap<std::string, std::size_t> in_book;
  for (std::size_t i = 0; i < plans_.size(); ++i) {
    const Plan& plan = plans_[i];
    if (plan.last || plan.step != Step::to_folder) continue;
    book::NamesBuffer person;
    std::optional<std::string> payload;
    if (read_person(plan.book->record, person, payload)) in_book.emplace(meeting_key(person), i);
  }
  if (in_book.empty()) return;
  std::set<std::size_t> met;
  for (Plan& plan : plans_) {
    if (plan.last || plan.step != Step::to_book) continue;
    std::string bytes;
    std::optional<CardOfFile> card = read_folder_card(plan.folder->file, bytes);
    if (!card) {
      outcome_.failure.clear();
      continue;
    }
    auto it = in_book.find(meeting_key(card->person));
    if (it == in_book.end()) continue;
    Plan& book_side = plans_[it->second];
    // Their entry is given the folder's UID with the folder's card.
    plan.book = book_side.book;
    plan.step = Step::first_meeting;
    met.insert(it->second);
    in_book.erase(it);
  }
  std::vector<Plan> kept;
  for (std::size_t i = 0; i < plans_.size(); ++i)
    if (!met.contains(i)) kept.push_back(std::move(plans_[i]));
  plans_ = std::move(kept);
}

// Deleting more than half of a side at once is more often an emptied folder or the wrong
// disk than the user's wish.
bool FolderSync::guarded() {
  std::size_t book_deletes = 0, folder_deletes = 0;
  for (const Plan& plan : plans_) {
    book_deletes += plan.step == Step::delete_in_book;
    folder_deletes += plan.step == Step::delete_in_folder;
  }
  auto too_many = [](std::size_t deletes, std::size_t size) {
    return deletes > 0 && 2 * deletes > size;
  };
  if (settings_.force) return false;
  if (too_many(book_deletes, in_book_.size()))
    outcome_.refused = std::to_string(book_deletes) + " of the " + std::to_string(in_book_.size()) +
                       " people in the book would be deleted";
  else if (too_many(folder_deletes, in_folder_.size()))
    outcome_.refused = std::to_string(folder_deletes) + " of the " +
                       std::to_string(in_folder_.size()) + " cards in the folder would be deleted";
  return !outcome_.refused.empty();
}

SyncedPerson FolderSync::synced(const std::string& file, const std::string& book_text,
                                const book::NamesBuffer& in_book, const std::string& folder_text) {
  SyncedPerson synced;
  synced.file = file;
  synced.book_card = card_hash(book_text);
  synced.folder_card = card_hash(folder_text);
  synced.book_groups = group_sums(in_book);
  synced.book_memo = memo_line_sums(in_book.MEMO);
  std::string problem;
  std::optional<CardOfFile> card = read_card_file(folder_text, file, problem);
  const book::NamesBuffer& as_read = card ? card->person : in_book;
  synced.folder_groups = group_sums(as_read);
  synced.folder_memo = memo_line_sums(as_read.MEMO);
  return synced;
}

bool FolderSync::work_out(Plan& plan, Work& work) {
  work.plan = plan;
  work.file = plan.folder ? plan.folder->file
              : plan.last ? plan.last->file
                          : card_file_name(plan.uid);
  work.who = plan.uid;
  if (plan.step == Step::keep || plan.step == Step::forget) return true;
  book::NamesBuffer in_book;
  std::optional<std::string> payload;
  if (plan.book && !read_person(plan.book->record, in_book, payload))
    return outcome_.failure.empty() ? file_failed(files_.names(), "reading a person") : false;
  std::optional<CardOfFile> card;
  if (plan.folder && plan.step != Step::to_folder && plan.step != Step::delete_in_folder) {
    card = read_folder_card(plan.folder->file, work.folder_bytes);
    if (!card) return false;
  }
  if (plan.book)
    work.who = who_of(in_book, plan.uid);
  else if (card)
    work.who = who_of(card->person, plan.uid);
  const std::uint32_t record = plan.book ? plan.book->record : 0;
  switch (plan.step) {
    case Step::keep:
    case Step::forget:
    case Step::delete_in_book:
    case Step::delete_in_folder:
      return true;
    case Step::to_folder:
      work.card = card_text(in_book, record, plan.uid, payload);
      work.book_text = *work.card;
      work.person = in_book;  // not written: the book as it stays, for the state
      return true;
    case Step::to_book:
    case Step::both:
    case Step::first_meeting:
      break;
  }
  card->card.uid = plan.uid;
  work.payload = stored_card_payload(card->card);
  MergeBase base;
  if (plan.last)
    base = {plan.last->book_groups, plan.last->folder_groups, plan.last->book_memo,
            plan.last->folder_memo};
  MergedPerson merged = plan.book ? merge_person(in_book, card->person, plan.last ? &base : nullptr)
                                  : MergedPerson{card->person, {}, {}, 0};
  work.person = merged.person;
  work.book_text = card_text(merged.person, record, plan.uid, work.payload);
  work.store_in_book = !plan.book || work.payload != payload.value_or("") ||
                       std::memcmp(&merged.person, &in_book, sizeof in_book) != 0;
  const bool folder_differs = group_sums(merged.person) != group_sums(card->person);
  if (plan.step == Step::both || (plan.step == Step::first_meeting && folder_differs))
    work.card = work.book_text;
  if (!merged.conflicts.empty()) {
    ++outcome_.conflicts;
    std::string parts;
    for (FieldGroup group : merged.conflicts)
      parts += (parts.empty() ? "" : ", ") + std::string(group_name(group));
    say(work.who + ": changed on both sides: the book's " + parts +
        " kept, the folder's on a Conflict: line of the memo and in the card store");
  }
  if (merged.memo_lines_left_out > 0)
    say(work.who + ": the memo is full: " + std::to_string(merged.memo_lines_left_out) +
        " of its lines from the folder are kept only in the card store");
  return true;
}

void FolderSync::tell_plan() {
  for (const Work& work : work_) {
    const std::string file = " (" + work.file + ")";
    const Step step = work.plan.step;
    const bool in_book = work.plan.book.has_value();
    if (step == Step::delete_in_book) say(work.who + ": deleted in the folder, so in the book");
    if (step == Step::delete_in_folder)
      say(work.who + file + ": deleted in the book, so in the folder");
    if (step == Step::to_folder && work.plan.last && !work.plan.folder)
      say(work.who +
          ": deleted in the folder but changed in the book: kept, and written to the "
          "folder again");
    if (step == Step::to_book && work.plan.last && !in_book)
      say(work.who + file +
          ": deleted in the book but changed in the folder: kept, and added "
          "to the book again");
    if (settings_.dry_run) {
      if (step == Step::to_folder) say(work.who + file + ": would be written to the folder");
      if (step == Step::to_book) say(work.who + file + ": would be taken into the book");
      if (step == Step::both || step == Step::first_meeting)
        say(work.who + file + ": would be merged" + (work.card ? " and written to both" : ""));
    }
  }
}

bool FolderSync::delete_in_book() {
  std::vector<std::uint32_t> records;
  for (const Work& work : work_)
    if (work.plan.step == Step::delete_in_book) records.push_back(work.plan.book->record);
  if (records.empty()) return true;
  store::KeyedFile& names = files_.names();
  names.begin_batch();
  for (std::uint32_t record : records) {
    names.get(record);
    if (names.error_code() == store::error::kNone) names.remove();
    if (names.error_code() != store::error::kNone) {
      names.rollback_batch();
      return file_failed(names, "deleting record " + std::to_string(record));
    }
  }
  names.commit_batch();
  if (!store::saved(names)) return file_failed(names, "deleting people");
  if (names.error_code() == store::error::kRebuildKeys) names.rebuild_keys();
  // Their entries go once they are gone from NAMES: an entry without its person harms no one,
  // a person without theirs would come back under another UID.
  cards_.begin_batch();
  for (std::uint32_t record : records) cards_.remove(record);
  cards_.commit_batch();
  if (!store::saved(files_.cards())) return file_failed(files_.cards(), "deleting cards");
  outcome_.book.deleted += records.size();
  return true;
}

bool FolderSync::write_book() {
  PeopleBatch batch(files_, false);
  bool any = false;
  for (const Work& work : work_) {
    if (!work.store_in_book) continue;
    any = true;
    if (work.plan.book)
      batch.change(work.plan.book->record, *work.person, work.who, work.payload);
    else
      batch.add(*work.person, work.who, work.payload);
  }
  if (!any) return true;
  const AddOutcome& added = batch.finish(true);
  if (!added.file_error.empty()) return fail(added.file_error);
  outcome_.book.added += added.people;
  outcome_.book.changed += added.changed;
  return true;
}

bool FolderSync::write_folder() {
  std::vector<CardFolder::Card> cards;
  for (const Work& work : work_)
    if (work.card) {
      cards.push_back({work.file, *work.card});
      ++(work.plan.folder ? outcome_.folder.changed : outcome_.folder.added);
    }
  platform::FileStatus status = folder_.write_all(cards);
  if (status != platform::FileStatus::ok)
    return fail(folder_.path() + ": the cards cannot be written: " + write_failure_text(status));
  bool any = !cards.empty();
  for (const Work& work : work_) {
    if (work.plan.step != Step::delete_in_folder) continue;
    any = true;
    status = folder_.remove(work.file);
    ++outcome_.folder.deleted;
    if (status != platform::FileStatus::ok)
      return fail(folder_.path() + "/" + work.file +
                  ": cannot be removed: " + write_failure_text(status));
  }
  status = any ? folder_.sync() : platform::FileStatus::ok;
  if (status != platform::FileStatus::ok)
    return fail(folder_.path() + ": cannot be synced: " + write_failure_text(status));
  return true;
}

bool FolderSync::write_state() {
  SyncState next;
  next.folder = settings_.folder_name;
  for (const auto& [uid, person] : state_.people)
    if (unknown_.contains(uid)) next.people.emplace(uid, person);
  for (const Work& work : work_) {
    const Plan& plan = work.plan;
    switch (plan.step) {
      case Step::keep: {
        SyncedPerson kept = *plan.last;
        kept.file = plan.folder->file;
        next.people.emplace(plan.uid, kept);
        break;
      }
      case Step::forget:
      case Step::delete_in_book:
      case Step::delete_in_folder:
        break;
      default:
        next.people.emplace(plan.uid, synced(work.file, work.book_text, *work.person,
                                             work.card ? *work.card : work.folder_bytes));
    }
  }
  if (next == state_ && !state_.folder.empty()) return true;
  const platform::FileStatus status =
      write_sync_state(files_.file_system(), files_.directory(), next);
  if (status != platform::FileStatus::ok)
    return fail(std::string(kSyncStateName) + ": cannot be written: " + write_failure_text(status));
  return true;
}

bool FolderSync::apply() {
  for (Plan& plan : plans_) {
    Work work;
    if (!work_out(plan, work)) return false;
    work_.push_back(std::move(work));
  }
  tell_plan();
  if (settings_.dry_run) {
    for (const Work& work : work_) {
      const Step step = work.plan.step;
      if (work.card) ++(work.plan.folder ? outcome_.folder.changed : outcome_.folder.added);
      outcome_.folder.deleted += step == Step::delete_in_folder;
      outcome_.book.deleted += step == Step::delete_in_book;
      if (work.store_in_book) ++(work.plan.book ? outcome_.book.changed : outcome_.book.added);
    }
    return true;
  }
  return delete_in_book() && write_book() && write_folder() && write_state();
}

SyncOutcome FolderSync::run() {
  if (open_book() && read_state() && read_book() && read_folder()) {
    plan();
    if (outcome_.failure.empty() && !guarded()) apply();
  }
  return outcome_;
}

}  // namespace

SyncOutcome sync_with_folder(book::ProgramFiles& files, CardFolder& folder,
                             const SyncSettings& settings) {
  return FolderSync(files, folder, settings).run();
}

std::string sync_summary(const SyncOutcome& o) {
  auto side = [](const char* name, const SideChanges& c) {
    return std::string(name) + ": " + std::to_string(c.added) + " added, " +
           std::to_string(c.changed) + " changed, " + std::to_string(c.deleted) + " deleted";
  };
  return side("folder", o.folder) + "; " + side("book", o.book) + "; " +
         std::to_string(o.conflicts) + " in conflict";
}

}  // namespace kithly::exchange
