#include "sqlite_store.h"

#include <sqlite3.h>

#include <string>

#include "failure.h"
#include "timing.h"

namespace kithly::bench {

namespace {

[[noreturn]] void die(sqlite3* db, const char* what) {
  fail(std::string("SQLite ") + what + ": " + sqlite3_errmsg(db));
}

// In table order. add() uses just the number of entries, 24, to build its placeholders, so a new
// column needs an entry here, a place in create_schema and a bind call in add().
const char* const kFields[] = {"full_name", "fname",   "mname",        "lname",   "address",
                               "address2",  "city",    "state",        "zip",     "csz",
                               "bday",      "month",   "mo_name",      "day",     "h_phone",
                               "w_phone",   "phone_1", "phone_label1", "phone_2", "phone_label2",
                               "category",  "company", "pause",        "memo"};

struct Index {
  const char* name;
  const char* columns;
  const char* condition;  // the same condition that leaves a record out of our key
};

// SQLite uses a partial index only where the query's WHERE implies the index's condition. That is
// why read_page and scan_by_last_name repeat the by_lname condition; if the two drift apart, those
// queries must read the whole table and sort it.
constexpr Index kIndexes[] = {
    {"by_lname", "lname, fname", "lname <> '' OR fname <> ''"},
    {"by_month", "month, day", "month <> 0 OR day <> 0"},
    {"by_category", "category, lname, fname", "category <> '' OR lname <> '' OR fname <> ''"},
    {"by_company", "company", "company <> ''"},
};

}  // namespace

void create_names_table(sqlite3* db) {
  run_sql(db,
          "CREATE TABLE names (full_name TEXT, fname TEXT COLLATE NOCASE, mname TEXT,"
          " lname TEXT COLLATE NOCASE, address TEXT, address2 TEXT, city TEXT, state TEXT,"
          " zip TEXT, csz TEXT, bday INTEGER, month INTEGER, mo_name TEXT, day INTEGER,"
          " h_phone TEXT, w_phone TEXT, phone_1 TEXT, phone_label1 TEXT, phone_2 TEXT,"
          " phone_label2 TEXT, category TEXT COLLATE NOCASE, company TEXT COLLATE NOCASE,"
          " pause TEXT, memo TEXT)");
}

void create_names_indexes(sqlite3* db) {
  for (const Index& index : kIndexes)
    run_sql(db, std::string("CREATE INDEX ") + index.name + " ON names(" + index.columns +
                    ") WHERE " + index.condition);
}

SqliteStore::SqliteStore(const std::string& path, SqliteSetup setup)
    : db_(open_sqlite(path, setup)) {}

// Statements go first, since sqlite3_close refuses a connection that still has some. One that was
// never prepared is null, which sqlite3_finalize ignores.
SqliteStore::~SqliteStore() {
  sqlite3_finalize(insert_);
  sqlite3_finalize(page_);
  sqlite3_finalize(scan_);
  sqlite3_close(db_);
}

sqlite3_stmt* SqliteStore::prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) die(db_, sql);
  return statement;
}

// The reset readies the statement for its next bindings, which SQLite refuses while a run is still
// under way.
void SqliteStore::step_done(sqlite3_stmt* statement) {
  if (sqlite3_step(statement) != SQLITE_DONE) die(db_, "step");
  sqlite3_reset(statement);
}

void SqliteStore::create_table() {
  create_names_table(db_);
}

void SqliteStore::create_indexes() {
  create_names_indexes(db_);
}

void SqliteStore::drop_indexes() {
  for (const Index& index : kIndexes) run_sql(db_, std::string("DROP INDEX ") + index.name);
}

void SqliteStore::begin() {
  run_sql(db_, "BEGIN");
}
void SqliteStore::commit() {
  run_sql(db_, "COMMIT");
}

// Between begin() and commit() the inserts share one transaction. Outside them each insert is its
// own transaction, synced to the log before this returns.
void SqliteStore::add(const Person& person) {
  if (!insert_) {
    std::string sql = "INSERT INTO names VALUES (";
    for (std::size_t i = 0; i < std::size(kFields); ++i) sql += i == 0 ? "?" : ", ?";
    insert_ = prepare((sql + ")").c_str());
  }
  const book::NamesRecord& r = person.record;
  // Parameters count from 1 and both lambdas advance the number, so the order of the calls below
  // is the column mapping: BDAY, the eleventh call, fills parameter 11.
  int column = 1;
  // SQLITE_TRANSIENT has SQLite copy the bytes during the bind, so a value need not outlive its
  // own call; the insert runs only after the last one.
  auto text = [&](const std::string& value) {
    sqlite3_bind_text(insert_, column++, value.data(), static_cast<int>(value.size()),
                      SQLITE_TRANSIENT);
  };
  auto number = [&](std::int64_t value) { sqlite3_bind_int64(insert_, column++, value); };
  text(r.FULL_NAME.clip());
  text(r.FNAME.clip());
  text(r.MNAME.clip());
  text(r.LNAME.clip());
  text(r.ADDRESS.clip());
  text(r.ADDRESS2.clip());
  text(r.CITY.clip());
  text(r.STATE.clip());
  text(r.ZIP.clip());
  text(r.CSZ.clip());
  number(r.BDAY);
  number(r.MONTH);
  text(r.MO_NAME.clip());
  number(r.DAY);
  text(r.H_PHONE.clip());
  text(r.W_PHONE.clip());
  text(r.PHONE_1.clip());
  text(r.PHONE_LABEL1.clip());
  text(r.PHONE_2.clip());
  text(r.PHONE_LABEL2.clip());
  text(r.CATEGORY.clip());
  text(r.COMPANY.clip());
  text(r.PAUSE.clip());
  text(person.memo);
  step_done(insert_);
}

// Adds integer values and text lengths: a row with a 5-byte name, the month 7 and nothing else
// gives 12. Nulls add 0. The sum means nothing in itself; it makes every column be fetched.
std::int64_t SqliteStore::read_row(sqlite3_stmt* statement) {
  std::int64_t touched = 0;
  int columns = sqlite3_column_count(statement);
  for (int c = 0; c < columns; ++c) {
    if (sqlite3_column_type(statement, c) == SQLITE_INTEGER) {
      touched += sqlite3_column_int64(statement, c);
    } else {
      const unsigned char* text = sqlite3_column_text(statement, c);
      touched += text ? sqlite3_column_bytes(statement, c) : 0;
    }
  }
  return touched;
}

// An empty first name sorts before all others, so the page starts with the first bearer of
// last_name, whatever the case of its ASCII letters. Near the end of the table fewer than `count`
// rows come back.
int SqliteStore::read_page(const std::string& last_name, int count) {
  if (!page_)
    page_ = prepare(
        "SELECT * FROM names WHERE (lname <> '' OR fname <> '') AND (lname, fname) >= (?, '')"
        " ORDER BY lname, fname, rowid LIMIT ?");
  sqlite3_bind_text(page_, 1, last_name.data(), static_cast<int>(last_name.size()),
                    SQLITE_TRANSIENT);
  sqlite3_bind_int(page_, 2, count);
  int read = 0;
  std::int64_t touched = 0;
  while (sqlite3_step(page_) == SQLITE_ROW) {
    touched += read_row(page_);
    ++read;
  }
  sqlite3_reset(page_);
  keep(touched);
  return read;
}

std::int64_t SqliteStore::scan_by_last_name() {
  if (!scan_)
    scan_ = prepare(
        "SELECT * FROM names WHERE lname <> '' OR fname <> '' ORDER BY lname, fname, rowid");
  std::int64_t read = 0;
  std::int64_t touched = 0;
  while (sqlite3_step(scan_) == SQLITE_ROW) {
    touched += read_row(scan_);
    ++read;
  }
  sqlite3_reset(scan_);
  keep(touched);
  return read;
}

}  // namespace kithly::bench
