#pragma once

#include <cstdint>
#include <string>

#include "people.h"

struct sqlite3;
struct sqlite3_stmt;

// The same people in SQLite: one table of the record's fields and the memo, an index per
// key (case-insensitive, leaving out the rows whose key columns are all blank or zero),
// write-ahead log with full syncs.
namespace kithly::bench {

class SqliteStore {
 public:
  explicit SqliteStore(const std::string& path);
  ~SqliteStore();
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  void create_schema();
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
  void exec(const char* sql);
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
