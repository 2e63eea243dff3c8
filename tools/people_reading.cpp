#include "people_reading.h"

#include <span>

#include "book/globals.h"
#include "errors_shown.h"
#include "exchange/people_list.h"
#include "exit_codes.h"
#include "platform/posix_file_system.h"
#include "say.h"
#include "store/committed_read.h"
#include "store/file_errors.h"

namespace kithly::tool {

namespace {

// Names on standard error the damaged records a command had to leave out; true when any.
bool damaged_left_out(const std::string& file, std::span<const std::uint32_t> records) {
  for (std::size_t i = 0; i < records.size() && i < kErrorsShown; ++i)
    say(file + ": record " + std::to_string(records[i]) + " is damaged and was left out");
  if (records.size() > kErrorsShown)
    say(file + ": and " + std::to_string(records.size() - kErrorsShown) + " more damaged records");
  return !records.empty();
}

}  // namespace

bool read_people(const std::string& directory,
                 const std::function<void(const book::NamesBuffer&, std::uint32_t)>& take,
                 int& exit_code, const store::CommittedFilter& wanted) {
  platform::PosixFileSystem files;
  const store::FileDef& def = book::names_def();
  store::CommittedFindings found;
  store::Status status =
      exchange::for_each_person(files, directory, book::NAM, take, found, wanted);
  if (!status.ok()) {
    std::string why = store::error_text_of(status.code, status.detail);
    if (status.code == store::error::kIoError && !status.detail.empty())
      why += ": " + status.detail;
    say(def.name + ": cannot open: " + why);
    exit_code = kCannotOpen;
    return false;
  }
  exit_code = damaged_left_out(def.name, found.damaged) ? kNotConsistent : kDone;
  if (found.first_missing != 0) {
    say(def.name + ": " + store::missing_records(def.name, found));
    exit_code = kNotConsistent;
  }
  return true;
}

}  // namespace kithly::tool
