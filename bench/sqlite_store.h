#pragma once

#include <cstdint>
#include <string>

#include "people.h"
#include "sqlite_setup.h"

struct sqlite3;
struct sqlite3_stmt;

// The same people in SQLite: one table of the record's fields and the memo, an index per
// key (case-insensitive, leaving out the rows whose key columns are all blank or zero).
namespace kithly::bench {

// The table of the people, without its indexes.
void create_names_table(sqlite3* db);
void create_names_indexes(sqlite3* db);

class SqliteStore {
 public:
  explicit SqliteStore(const std::string& path, SqliteSetup setup = SqliteSetup::tuned);
  ~SqliteStore();
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  // The table alone: a bulk load builds the indexes after its rows.
  void create_table();
  void begin();
  void commit();
  void add(const Person& person);
  // Reads `count` rows in last-name order from the first at or after `last_name`; the
  // number read.
  int read_page(const std::string& last_name, int count);
  // Every row in last-name order; the number read.
  std::int64_t scan_by_last_name();
  void drop_indexes();
  void create_indexes();

 private:
  sqlite3_stmt* prepare(const char* sql);
  void step_done(sqlite3_stmt* statement);
  // Touches every column of the current row, as reading a record into a buffer does.
  std::int64_t read_row(sqlite3_stmt* statement);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* page_ = nullptr;
  sqlite3_stmt* scan_ = nullptr;
};

}  // namespace kithly::bench
