#pragma once

#include <string>

struct sqlite3;

// SQLite as a careful user sets it up.
namespace kithly::bench {

enum class SqliteSetup {
  // A write-ahead log with full syncs for durable work, a cache of 64 MiB and a memory map
  // over the whole file.
  tuned,
  // The log and the syncs alone, for a connection that opens, reads a page and closes: a map
  // makes the open slower.
  open_and_read,
};

// Opens (creating unless `read_only`) the database at `path`; throws Failure when it cannot.
sqlite3* open_sqlite(const std::string& path, SqliteSetup setup, bool read_only = false);

// Runs `sql`; throws Failure naming it when it fails.
void run_sql(sqlite3* db, const std::string& sql);

}  // namespace kithly::bench
