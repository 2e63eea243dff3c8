#include <optional>
#include <string>

#include "book/card_identity.h"
#include "book/program_files.h"
#include "commands.h"
#include "exchange/contact_csv_formats.h"
#include "exchange/contact_csv_import.h"
#include "exchange/csv_import.h"
#include "exchange/names_import.h"
#include "exchange/vcard_names_import.h"
#include "exchange/vcard_reader.h"
#include "exit_codes.h"
#include "files_closed.h"
#include "folder_is_there.h"
#include "import_report.h"
#include "platform/posix_file_system.h"
#include "platform/stream_input.h"
#include "say.h"
#include "stream_text.h"

namespace kithly::tool {

namespace {

// Adds the people of a CSV stream as it is read; a row that does not fit is left out and
// kept in the rejects file.
int import_csv(const std::string& directory, const std::string& path, exchange::TextSource& csv,
               const std::string& rejects_path, const ImportOptions& options) {
  platform::PosixFileSystem files;
  book::ProgramFiles program(files, directory);
  exchange::NamesCsvOptions reading{options.ignore_unknown, nullptr};
  if (options.verbose)
    reading.changed = [&path](const std::string& change) { say(path + ": " + change); };
  exchange::RejectsFile rejects(files, rejects_path);
  exchange::CsvImportOutcome outcome =
      exchange::import_names(program, csv, reading,
                             {.skip_existing = options.skip_existing,
                              .all_or_nothing = options.all_or_nothing,
                              .new_uid = book::new_uid},
                             &rejects);
  return files_closed(program, report_csv_import(path, outcome, rejects.path(), options));
}

// Adds the people of a contacts export as it is read; the rows that cannot be read are left
// out, named and kept in the rejects file.
int import_contacts(const std::string& directory, const std::string& path,
                    exchange::TextSource& input, exchange::ContactCsvFormat format,
                    const std::string& rejects_path, const ImportOptions& options) {
  tell(path + ": read as " + std::string(exchange::format_name(format)));
  exchange::TextConversion conversion{options.verbose, {}};
  platform::PosixFileSystem files;
  book::ProgramFiles program(files, directory);
  exchange::RejectsFile rejects(files, rejects_path);
  exchange::CsvImportOutcome outcome = exchange::import_contact_csv(
      program, input, format, conversion,
      {.skip_existing = options.skip_existing,
       .all_or_nothing = options.all_or_nothing,
       .new_uid = book::new_uid},
      [&path](const std::string& notice) { say(path + ": " + notice); }, &rejects);
  return files_closed(program, report_csv_import(path, outcome, rejects.path(), options));
}

// The start of a stream, enough to tell a vCard file from a CSV file.
constexpr std::size_t kLookAhead = 64 * 1024;

}  // namespace

int import_file(const std::string& directory, const std::string& path,
                const ImportOptions& options) {
  if (!folder_is_there(directory)) return kCannotOpen;
  platform::StreamReader stream;
  platform::FileStatus status = stream.open(path);
  std::string head;
  char chunk[4096];
  std::size_t got = 1;
  while (status == platform::FileStatus::ok && got > 0 && head.size() < kLookAhead) {
    status = stream.read(chunk, sizeof chunk, got);
    head.append(chunk, got);
  }
  if (status != platform::FileStatus::ok) {
    say(path + ": " + stream_failure(status));
    return kCannotOpen;
  }
  const bool vcard = exchange::is_vcard_file(head);
  if (vcard && options.from_abook) {
    say(path + ": --from abook is for abook's csv export, not a vCard file");
    return kNotConsistent;
  }
  const std::optional<exchange::ContactCsvFormat> contacts =
      options.from_abook ? exchange::ContactCsvFormat::abook
                         : exchange::contact_csv_format_of(head);
  StreamText input(stream, std::move(head));
  if (!vcard && options.vcard) {
    say(path + ": not a vCard file (--vcard): its first line is not a line of a card");
    return kNotConsistent;
  }
  if (!vcard) {
    const std::string rejects = exchange::rejects_path(path, stream.named_file(), "csv");
    if (contacts) return import_contacts(directory, path, input, *contacts, rejects, options);
    return import_csv(directory, path, input, rejects, options);
  }
  if (options.ignore_unknown) {
    say(path + ": --ignore-unknown is for CSV files");
    return kNotConsistent;
  }
  exchange::TextConversion conversion{options.verbose, {}};
  platform::PosixFileSystem files;
  book::ProgramFiles program(files, directory);
  exchange::RejectsFile rejects(files, exchange::rejects_path(path, stream.named_file(), "vcf"));
  exchange::VcardImportOutcome outcome = exchange::import_vcards(
      program, input, conversion,
      {.skip_existing = options.skip_existing,
       .all_or_nothing = options.all_or_nothing,
       .new_uid = book::new_uid,
       .notice = [&path](const std::string& notice) { say(path + ": " + notice); }},
      &rejects);
  return files_closed(program, report_vcard_import(path, outcome, rejects.path(), options));
}

}  // namespace kithly::tool
