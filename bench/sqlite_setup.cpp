#include "sqlite_setup.h"

#include <sqlite3.h>

#include "failure.h"

namespace kithly::bench {

namespace {

// More than any book the benchmark makes; SQLite lowers it to the most it maps.
constexpr const char* kMapWholeFile = "PRAGMA mmap_size = 68719476736";
constexpr const char* kCache64MiB = "PRAGMA cache_size = -65536";

}  // namespace

sqlite3* open_sqlite(const std::string& path, SqliteSetup setup, bool read_only) {
  sqlite3* db = nullptr;
  const int flags = read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    const std::string why = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    fail("SQLite cannot open " + path + ": " + why);
  }
  try {
    if (!read_only) run_sql(db, "PRAGMA journal_mode = WAL");
    run_sql(db, "PRAGMA synchronous = FULL");
    if (setup == SqliteSetup::tuned) {
      run_sql(db, kMapWholeFile);
      run_sql(db, kCache64MiB);
    }
  } catch (const Failure&) {
    sqlite3_close(db);
    throw;
  }
  return db;
}

void run_sql(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string why = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    fail("SQLite: " + sql + ": " + why);
  }
}

}  // namespace kithly::bench
