/*
 * Checks a stored file by having read_committed go through it and then wording what it found. Each
 * kind of finding becomes problem lines up to a shared limit, while the total behind the summary
 * comes from the findings themselves. A file that cannot be read ends the check early with its own
 * outcome.
 */
#include <string>
#include <vector>

#include "store/committed_read.h"
#include "store/file_check.h"
#include "store/store_format.h"

namespace kithly::store {

namespace {

constexpr std::size_t kMostProblems = 50;

// `before` and `after` the number, for each of `numbers`.
void name_each(const std::vector<std::uint32_t>& numbers, const std::string& before,
               const std::string& after, std::vector<std::string>& problems) {
  // The limit holds across calls, since each appends to the same list: after 45 damaged records,
  // only 5 bad memo slots are still named.
  for (std::uint32_t n : numbers)
    if (problems.size() < kMostProblems) problems.push_back(before + std::to_string(n) + after);
}

}  // namespace

CheckResult check_committed(const FileDef& def, platform::FileSystem& files,
                            const std::string& directory) {
  CheckResult result;
  std::vector<std::uint8_t> record(def.record_size);
  std::vector<char> memo(def.memo_size);
  CommittedFindings found;
  // The callback for each record does nothing, because only the findings are wanted here.
  Status status = read_committed(
      files, directory, def, 0, record, memo, [](std::uint32_t) {}, found);
  if (!status.ok()) {
    result.outcome = CheckResult::Outcome::cannot_open;
    result.summary = def.name + ": cannot open (" + error_text_of(status.code, status.detail) + ")";
    if (!status.detail.empty()) result.problems.push_back(status.detail);
    return result;
  }
  const std::string memos = memo_file_name(def.name);
  name_each(found.damaged, "record ", " is damaged, or its memo is not its own", result.problems);
  name_each(found.bad_memos, memos + ": slot ", " is damaged", result.problems);
  name_each(found.stray_memos, memos + ": memo ", " belongs to no record", result.problems);
  if (found.first_missing != 0 && result.problems.size() < kMostProblems)
    result.problems.push_back(missing_records(def.name, found));
  // Counted from the findings and not from the capped list, so 60 damaged records give 50 lines
  // but a total of 60. A run of missing records counts as one, however long it is.
  const std::size_t total = found.damaged.size() + found.bad_memos.size() +
                            found.stray_memos.size() + (found.first_missing != 0 ? 1 : 0);
  const std::string records =
      std::to_string(found.records) + (found.records == 1 ? " record" : " records");
  if (total == 0) {
    result.summary = def.name + ": records and memos consistent, " + records;
    return result;
  }
  result.outcome = CheckResult::Outcome::inconsistent;
  // front() needs a non-empty list, which holds because a total above 0 means at least one finding
  // was added above. With a total of 3 the summary quotes the first problem and ends in "; 2
  // more".
  result.summary = def.name + ": inconsistent (" + result.problems.front() +
                   (total > 1 ? "; " + std::to_string(total - 1) + " more" : "") + ")";
  return result;
}

}  // namespace kithly::store
