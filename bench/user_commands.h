#pragma once

#include <cstddef>
#include <string>

// What users run from the shell, as whole commands on the same people: mutt's address query
// and the vCard export, KITHLY's kithly-tool against abook.
namespace kithly::bench {

struct CommandTiming {
  double kithly_s = 0;
  double abook_s = 0;
  std::size_t kithly_lines = 0;  // what each printed: addresses, or cards
  std::size_t abook_lines = 0;
  double ratio() const { return abook_s > 0 ? kithly_s / abook_s : 0; }
};

struct UserCommandTimings {
  std::string query_text;  // the last name of the first person who has one
  CommandTiming query;
  CommandTiming export_vcard;
};

struct UserCommandRuns {
  bool query = true;
  bool export_vcard = true;
};

// Imports `people` people, each with an e-mail address, with `tool` (kithly-tool) into a new
// book in `directory` (which must exist and be empty) and writes abook's file of the same
// people there; then times `kithly-tool query` against `abook --mutt-query` and
// `kithly-tool export --vcard` against abook's conversion of its file to vCards, each the
// median of three runs, taking turns.
UserCommandTimings time_user_commands(int people, const std::string& directory,
                                      const std::string& tool, UserCommandRuns runs);

}  // namespace kithly::bench
