#include "list_pgdn.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>

#include "book/globals.h"
#include "book/program_files.h"
#include "browse/lists.h"
#include "failure.h"
#include "people.h"
#include "platform/key_codes.h"
#include "platform/posix_file_system.h"
#include "platform_doubles/headless_platform.h"
#include "screen/layer.h"
#include "sqlite_setup.h"
#include "sqlite_store.h"
#include "timing.h"

namespace kithly::bench {

namespace {

[[noreturn]] void die(const std::string& what) {
  fail("list_pgdn: " + what);
}

// The work runs three times, so it must start from the same state each time. The shortest round is
// the one least disturbed by other activity.
template <typename Work>
double best_of_three(Work work) {
  double best = 1e30;
  for (int round = 0; round < 3; ++round) best = std::min(best, seconds(work));
  return best;
}

// Pages of 15 in last-name order, each starting after the last row of the one before.
class KeysetPages {
 public:
  explicit KeysetPages(const std::string& path) : db_(open_sqlite(path, SqliteSetup::tuned, true)) {
    if (sqlite3_prepare_v2(db_,
                           "SELECT rowid, lname, fname, * FROM names"
                           " WHERE (lname <> '' OR fname <> '')"
                           " AND (lname, fname, rowid) > (?1, ?2, ?3)"
                           " ORDER BY lname, fname, rowid LIMIT 15",
                           -1, &page_, nullptr) != SQLITE_OK)
      die(sqlite3_errmsg(db_));
  }
  ~KeysetPages() {
    sqlite3_finalize(page_);
    sqlite3_close(db_);
  }
  KeysetPages(const KeysetPages&) = delete;
  KeysetPages& operator=(const KeysetPages&) = delete;

  // The rows read.
  int read(int pages) {
    int rows = 0;
    std::string lname, fname;
    // Two empty names and rowid -1 sort before the rows the query can return, so the first page
    // starts at the beginning.
    sqlite3_int64 rowid = -1;
    std::int64_t touched = 0;
    for (int p = 0; p < pages; ++p) {
      // The names must be copied: both strings are overwritten with new rows while the statement
      // is still being stepped.
      sqlite3_bind_text(page_, 1, lname.data(), static_cast<int>(lname.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(page_, 2, fname.data(), static_cast<int>(fname.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int64(page_, 3, rowid);
      while (sqlite3_step(page_) == SQLITE_ROW) {
        ++rows;
        // After the loop these hold the key of the page's last row, where the next page goes on.
        rowid = sqlite3_column_int64(page_, 0);
        lname = reinterpret_cast<const char*>(sqlite3_column_text(page_, 1));
        fname = reinterpret_cast<const char*>(sqlite3_column_text(page_, 2));
        for (int c = 3; c < sqlite3_column_count(page_); ++c)
          touched += sqlite3_column_type(page_, c) == SQLITE_INTEGER
                         ? sqlite3_column_int64(page_, c)
                         : sqlite3_column_bytes(page_, c);
      }
      // New values cannot be bound until the statement is reset.
      sqlite3_reset(page_);
    }
    keep(touched);
    return rows;
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* page_ = nullptr;
};

}  // namespace

ListPgdnTiming time_list_pgdn(int people, const std::string& directory) {
  platform::PosixFileSystem files;
  platform::HeadlessPlatform headless(files);
  platform::Platform platform = headless.platform();
  screen::install(platform);
  book::install_program_files(files, directory);
  store::KeyedFile& names = book::NAMES();
  names.create();
  const std::string sqlite_path = directory + "/list_pgdn.sqlite";
  {
    SqliteStore theirs(sqlite_path);
    theirs.create_table();
    theirs.begin();
    names.begin_batch();
    PeopleGenerator generator;
    for (int i = 0; i < people; ++i) {
      Person p = generator.next();
      static_cast<book::NamesRecord&>(book::NAM) = p.record;
      book::NAM.MEMO = p.memo;
      names.add();
      theirs.add(p);
    }
    names.commit_batch();
    theirs.create_indexes();
    theirs.commit();
  }
  if (names.error_code() != 0) die(names.error_text());

  ListPgdnTiming timing;
  names.clear_lowest();
  names.set_start(book::NAM_BY_LNAME);
  int listed = 0;
  while (!names.eof()) {
    names.next();
    ++listed;
  }
  timing.pages = std::max(1, (listed + 14) / 15);
  timing.list_seconds = best_of_three([&] {
    for (int p = 1; p < timing.pages; ++p) headless.keys.press(key::kPgDn);
    headless.keys.press(key::kF4);
    browse::NAMES_TAB();
    if (headless.keys.keys_left() != 0) die("the list ended before its last page");
  });
  KeysetPages pages(sqlite_path);
  timing.sqlite_seconds = best_of_three([&] {
    if (pages.read(timing.pages) != listed) die("SQLite read other rows than the list");
  });
  book::remove_program_files();
  return timing;
}

}  // namespace kithly::bench
