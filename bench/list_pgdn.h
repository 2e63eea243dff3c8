#pragma once

#include <string>

// The names list paged through with PgDn against as many keyset page reads in SQLite.
namespace kithly::bench {

struct ListPgdnTiming {
  int pages = 0;              // pages shown by the list, and pages read from SQLite
  double list_seconds = 0;    // NAMES_TAB from its start to F4, screen painting included
  double sqlite_seconds = 0;  // the same pages of 15 in last-name order, keyset pagination
  double ratio() const { return sqlite_seconds > 0 ? list_seconds / sqlite_seconds : 0; }
};

// Fills a new NAMES file and a new SQLite database in `directory` (which must exist and hold
// neither) with `people` people, then times NAMES_TAB on the headless platform going from
// the first page to the last with PgDn, and reading the same pages from SQLite; each the
// best of three. The screen layer is left installed on a platform that is gone: install
// another before anything else opens a screen.
ListPgdnTiming time_list_pgdn(int people, const std::string& directory);

}  // namespace kithly::bench
