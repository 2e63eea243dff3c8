#include "kithly_store.h"

#include <string>

#include "failure.h"
#include "timing.h"

namespace kithly::bench {

namespace {

std::int64_t touch(const book::NamesBuffer& buffer) {
  return buffer.LNAME[0] + buffer.BDAY + buffer.MEMO[0];
}

}  // namespace

// The file works on the memory of `buffer_`, which is declared before it and so is constructed
// earlier and destroyed later.
KithlyStore::KithlyStore(platform::FileSystem& files, const std::string& directory)
    : file_(std::make_unique<store::KeyedFile>(book::names_def(),
                                               book::record_bytes<book::NamesRecord>(buffer_),
                                               book::memo_chars(buffer_.MEMO), files, directory)) {}

void KithlyStore::check(const char* what) {
  if (file_->error_code() == 0) return;
  fail(std::string("NAMES ") + what + ": " + std::to_string(file_->error_code()) + " " +
       file_->error_text());
}

void KithlyStore::create() {
  file_->create();
  check("create");
}

void KithlyStore::open() {
  file_->open();
  check("open");
}

void KithlyStore::close() {
  file_->close();
}

void KithlyStore::begin_batch() {
  file_->begin_batch();
  check("begin batch");
}

void KithlyStore::commit_batch() {
  file_->commit_batch();
  check("commit batch");
}

void KithlyStore::add(const Person& person) {
  static_cast<book::NamesRecord&>(buffer_) = person.record;
  buffer_.MEMO = person.memo;
  file_->add();
  check("add");
}

int KithlyStore::read_page(const std::string& last_name, int count) {
  buffer_.LNAME = last_name;
  // The buffer may still hold the last record read, so its first name is cleared before the
  // position is set.
  buffer_.FNAME = "";
  file_->set_at(book::NAM_BY_LNAME);
  check("set at");
  int read = 0;
  std::int64_t touched = 0;
  while (read < count) {
    file_->next();
    // Running out of records also ends the page, so the result can be less than `count`.
    if (file_->error_code() != 0) break;
    touched += touch(buffer_);
    ++read;
  }
  keep(touched);
  return read;
}

std::int64_t KithlyStore::scan_by_last_name() {
  file_->set_start(book::NAM_BY_LNAME);
  check("set start");
  std::int64_t read = 0;
  std::int64_t touched = 0;
  while (true) {
    file_->next();
    if (file_->error_code() != 0) break;
    touched += touch(buffer_);
    ++read;
  }
  keep(touched);
  return read;
}

void KithlyStore::rebuild_keys() {
  file_->rebuild_keys();
  check("rebuild keys");
}

}  // namespace kithly::bench
