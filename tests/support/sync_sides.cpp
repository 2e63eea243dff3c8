#include "support/sync_sides.h"

#include <gtest/gtest.h>

#include "book/card_store.h"
#include "book/globals.h"
#include "book/program_files.h"
#include "exchange/card_folder.h"
#include "exchange/people_import.h"

namespace kithly::testing {

namespace {

bool open_all(book::ProgramFiles& files) {
  for (store::KeyedFile* f : {&files.names(), &files.category(), &files.setup(), &files.cards()})
    if (book::open_or_create(*f) != store::error::kNone) {
      ADD_FAILURE() << f->name() << ": " << f->error_text() << " " << f->error_detail();
      return false;
    }
  return true;
}

// The record of the person named `name`, 0 when none.
std::uint32_t record_of(book::ProgramFiles& files, const std::string& name) {
  store::KeyedFile& names = files.names();
  for (std::uint32_t r = 1; r <= names.highest_record_number(); ++r) {
    names.get(r);
    if (names.error_code() == store::error::kNone && book::NAM.FULL_NAME.clip() == name) return r;
  }
  return 0;
}

}  // namespace

exchange::SyncOutcome SyncSides::sync(bool force, bool dry_run) {
  said_.clear();
  book::ProgramFiles files(files_, book_);
  exchange::CardFolder folder(files_, folder_);
  exchange::SyncOutcome outcome = exchange::sync_with_folder(
      files, folder,
      {.folder_name = folder_,
       .dry_run = dry_run,
       .force = force,
       .say = [this](const std::string& line) { said_.push_back(line); }});
  files.close();
  return outcome;
}

void SyncSides::add(const Person& person) {
  book::ProgramFiles files(files_, book_);
  if (!open_all(files)) return;
  exchange::PeopleBatch batch(files, false);
  batch.add(names_record(person), "a test person");
  EXPECT_EQ(batch.finish(true).file_error, "");
  files.close();
}

bool SyncSides::change(const std::string& name,
                       const std::function<void(book::NamesBuffer&)>& edit) {
  book::ProgramFiles files(files_, book_);
  if (!open_all(files)) return false;
  const std::uint32_t record = record_of(files, name);
  if (record == 0) return false;
  book::NamesBuffer person = book::NAM;
  edit(person);
  book::NAM = person;
  files.names().put();
  EXPECT_EQ(files.names().error_code(), 0) << files.names().error_text();
  files.close();
  return true;
}

bool SyncSides::remove(const std::string& name) {
  book::ProgramFiles files(files_, book_);
  if (!open_all(files)) return false;
  const std::uint32_t record = record_of(files, name);
  if (record == 0) return false;
  files.names().remove();
  EXPECT_EQ(files.names().error_code(), 0) << files.names().error_text();
  book::CardStore(files.cards()).remove(record);
  files.close();
  return true;
}

std::map<std::string, book::NamesBuffer> SyncSides::people() {
  std::map<std::string, book::NamesBuffer> found;
  book::ProgramFiles files(files_, book_);
  if (!open_all(files)) return found;
  store::KeyedFile& names = files.names();
  for (std::uint32_t r = 1; r <= names.highest_record_number(); ++r) {
    names.get(r);
    if (names.error_code() != store::error::kNone) continue;
    std::string name = book::NAM.FULL_NAME.clip();
    for (int n = 2; found.contains(name); ++n)
      name = book::NAM.FULL_NAME.clip() + " #" + std::to_string(n);
    found[name] = book::NAM;
  }
  files.close();
  return found;
}

std::optional<std::string> SyncSides::payload(const std::string& name) {
  book::ProgramFiles files(files_, book_);
  if (!open_all(files)) return std::nullopt;
  const std::uint32_t record = record_of(files, name);
  std::optional<std::string> payload;
  if (record != 0) payload = book::CardStore(files.cards()).payload(record);
  files.close();
  return payload;
}

std::map<std::string, std::string> SyncSides::cards() {
  exchange::CardFolder folder(files_, folder_);
  std::vector<std::string> names;
  std::map<std::string, std::string> found;
  folder.card_files(names);
  for (const std::string& name : names) {
    bool too_long = false;
    folder.read(name, found[name], too_long);
  }
  return found;
}

std::string SyncSides::file_of(const std::string& name) {
  for (const auto& [file, text] : cards())
    if (text.find("\nFN:" + name + "\r") != std::string::npos ||
        text.find("\nFN:" + name + "\n") != std::string::npos)
      return file;
  return "";
}

void SyncSides::put_card(const std::string& file, const std::string& text) {
  exchange::CardFolder folder(files_, folder_);
  folder.make();
  EXPECT_EQ(folder.write(file, text), platform::FileStatus::ok);
}

void SyncSides::remove_card(const std::string& file) {
  EXPECT_EQ(exchange::CardFolder(files_, folder_).remove(file), platform::FileStatus::ok);
}

bool SyncSides::edit_card(const std::string& name, const std::string& from, const std::string& to) {
  const std::string file = file_of(name);
  if (file.empty()) return false;
  std::string text = cards()[file];
  const std::size_t at = text.find(from);
  if (at == std::string::npos) return false;
  text.replace(at, from.size(), to);
  put_card(file, text);
  return true;
}

std::string card(const std::vector<std::string>& lines) {
  std::string text = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
  for (const std::string& line : lines) text += line + "\r\n";
  return text + "END:VCARD\r\n";
}

}  // namespace kithly::testing
