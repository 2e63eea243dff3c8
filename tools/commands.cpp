#include "commands.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/cp437_text.h"
#include "base/printed_pages.h"
#include "book/card_entries_check.h"
#include "book/card_identity.h"
#include "book/derived_fields.h"
#include "book/globals.h"
#include "book/people_categories_check.h"
#include "book/program_files.h"
#include "exchange/birthday_calendar.h"
#include "exchange/birthdays_ahead.h"
#include "exchange/cards_reading.h"
#include "exchange/contact_csv_formats.h"
#include "exchange/contact_csv_import.h"
#include "exchange/csv.h"
#include "exchange/csv_import.h"
#include "exchange/names_csv.h"
#include "exchange/names_import.h"
#include "exchange/people_import.h"
#include "exchange/people_list.h"
#include "exchange/people_search.h"
#include "exchange/vcard_names_import.h"
#include "exchange/vcard_reader.h"
#include "exchange/write_failure.h"
#include "files_closed.h"
#include "platform/file_system.h"
#include "platform/folder_status.h"
#include "platform/paper_size.h"
#include "platform/pdf_document.h"
#include "platform/posix_file_system.h"
#include "platform/stream_input.h"
#include "platform/system_clock.h"
#include "platform/utc_time.h"
#include "say.h"
#include "store/file_check.h"
#include "store/store_format.h"
#include "stream_text.h"

namespace kithly::tool {

namespace {

// The codes grow with the seriousness of the result; check() relies on this when it takes the
// larger of two.
constexpr int kDone = 0;
// Also the code for a refused import, a search without a match and a printer file without pages.
constexpr int kNotConsistent = 1;
constexpr int kCannotOpen = 2;

int file_failure(const store::KeyedFile& file, const char* what) {
  const char* hint =
      file.error_code() == store::error::kRebuildKeys ? " (kithly-tool rebuild)" : "";
  say(file.name() + ": " + what + ": " + file.error_text() + hint);
  return kCannotOpen;
}

// "1 person", "2 people".
std::string counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A file or any stream read to its end; "-" is standard input.
bool read_input(const std::string& path, std::string& text, std::string& error) {
  const platform::FileStatus status =
      path == "-" ? platform::read_standard_input(text) : platform::read_stream(path, text);
  // `error` is set only when the result is false.
  if (status == platform::FileStatus::ok) return true;
  error = status == platform::FileStatus::not_found           ? "no such file"
          : status == platform::FileStatus::permission_denied ? "permission denied"
          : status == platform::FileStatus::is_directory      ? "is a folder, not a CSV file"
                                                              : "cannot be read";
  return false;
}

bool write_whole_file(platform::FileSystem& files, const std::string& path,
                      const std::string& bytes, std::string& error) {
  std::unique_ptr<platform::File> file;
  platform::FileStatus status = files.open(path, platform::OpenMode::create_trunc, file);
  if (status == platform::FileStatus::ok)
    status = file->write(0, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  if (status == platform::FileStatus::ok) status = file->sync();
  if (status == platform::FileStatus::ok) return true;
  error = exchange::write_failure_text(status);
  return false;
}

// Limits what is listed, not what is counted: the totals and exit codes still cover everything
// found.
constexpr std::size_t kErrorsShown = 50;

// The first errors of `total`, and how many more there were.
void report_errors(const std::string& path, const std::vector<std::string>& first,
                   std::size_t total) {
  for (const std::string& error : first) say(path + ": " + error);
  if (total > first.size())
    say(path + ": and " + counted(total - first.size(), "error", "errors") + " more");
}

// Names on standard error the damaged records a command had to leave out; true when any.
bool damaged_left_out(const std::string& file, std::span<const std::uint32_t> records) {
  for (std::size_t i = 0; i < records.size() && i < kErrorsShown; ++i)
    say(file + ": record " + std::to_string(records[i]) + " is damaged and was left out");
  if (records.size() > kErrorsShown)
    say(file + ": and " + std::to_string(records.size() - kErrorsShown) + " more damaged records");
  return !records.empty();
}

// Reads every person of NAMES in the exports' order, as of the last save committed, beside
// the program or without it; false after saying why not.
bool read_people(const std::string& directory,
                 const std::function<void(const book::NamesBuffer&, std::uint32_t)>& take,
                 int& exit_code) {
  platform::PosixFileSystem files;
  const store::FileDef& def = book::names_def();
  store::CommittedFindings found;
  store::Status status = exchange::for_each_person(files, directory, book::NAM, take, found);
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

int written(int exit_code) {
  std::cout.flush();
  if (exit_code == kDone && !std::cout) {
    say("cannot write the output");
    return kCannotOpen;
  }
  return exit_code;
}

// A folder that is not there is named as such, not as a data file that cannot be opened.
bool folder_is_there(const std::string& directory) {
  const platform::FileStatus status = platform::folder_status(directory);
  if (status == platform::FileStatus::ok) return true;
  const char* why = status == platform::FileStatus::not_found     ? "no such folder"
                    : status == platform::FileStatus::not_regular ? "not a folder"
                                                                  : "the folder cannot be read";
  say(directory + ": " + why);
  return false;
}

// Says how many people were `what` ("already in the book", "given again in the file"):
// left out, or added and how to leave them out.
void report_same_people(std::size_t n, const char* what, bool skip_existing) {
  // For n = 2 and "already in the book" this prints "2 people already in the book left out" with
  // --skip-existing, and "2 of them already in the book ..." without it, where the two were added
  // all the same.
  if (n == 0) return;
  if (skip_existing)
    std::printf("kithly-tool: %s %s left out\n", counted(n, "person", "people").c_str(), what);
  else
    std::printf(
        "kithly-tool: %zu of them %s (same last name, first name and birthday); "
        "--skip-existing leaves them out\n",
        n, what);
}

void report_existing(const exchange::AddOutcome& added, bool skip_existing) {
  report_same_people(added.existing, "already in the book", skip_existing);
  report_same_people(added.repeated, "given again in the file", skip_existing);
}

int report_added(const exchange::AddOutcome& added, bool skip_existing) {
  if (!added.file_error.empty()) {
    say(added.file_error + "; no one was imported");
    return kCannotOpen;
  }
  std::printf("kithly-tool: %s imported, %s added\n",
              counted(added.people, "person", "people").c_str(),
              counted(added.categories, "category", "categories").c_str());
  report_existing(added, skip_existing);
  return kDone;
}

// Says what a CSV import did: 1 when rows were left out, and where they are.
int report_csv_import(const std::string& path, const exchange::CsvImportOutcome& outcome,
                      const std::string& rejects, const ImportOptions& options) {
  if (!outcome.kept_columns.empty()) {
    std::string names;
    for (const std::string& name : outcome.kept_columns)
      names += (names.empty() ? "" : ", ") + name;
    say(path + ": kept the columns that are not fields of NAMES in the card store: " + names);
  }
  report_errors(path, outcome.errors, outcome.errors.size() + outcome.errors_left_off);
  if (!outcome.read_failure.empty()) {
    say(path + ": " + outcome.read_failure + "; nothing was imported");
    return kCannotOpen;
  }
  if (!outcome.rejects_failure.empty()) {
    say(outcome.rejects_failure + ": the rows left out cannot be kept there; nothing was imported");
    return kCannotOpen;
  }
  if (outcome.header_refused || (options.all_or_nothing && outcome.rows_left_out > 0)) {
    say("nothing was imported");
    return kNotConsistent;
  }
  const int exit_code = report_added(outcome.added, options.skip_existing);
  if (exit_code != kDone || outcome.rows_left_out == 0) return exit_code;
  std::string what = counted(outcome.rows_left_out, "row", "rows") + " left out";
  if (outcome.rest_from_line > 0)
    what += (outcome.rows_left_out == 1 ? ", from line " : ", the last of them from line ") +
            std::to_string(outcome.rest_from_line) + " to the end of the file";
  std::fflush(stdout);
  say(path + ": " + what + ", kept as they were in " + rejects);
  return kNotConsistent;
}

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

// Says what a vCard import did: 1 when cards or lines were left out, and where they are.
int report_vcard_import(const std::string& path, const exchange::VcardImportOutcome& outcome,
                        const std::string& rejects, const ImportOptions& options) {
  if (!outcome.read_failure.empty()) {
    say(path + ": " + outcome.read_failure);
    return kCannotOpen;
  }
  report_errors(path, outcome.errors, outcome.left_out());
  if (!outcome.rejects_failure.empty()) {
    say(outcome.rejects_failure +
        ": the cards left out cannot be kept there; nothing was imported");
    return kCannotOpen;
  }
  if (options.all_or_nothing && outcome.left_out() > 0) {
    say("nothing was imported");
    return kNotConsistent;
  }
  const int exit_code = report_added(outcome.added, options.skip_existing);
  if (exit_code != kDone || outcome.left_out() == 0) return exit_code;
  std::string what;
  if (outcome.cards_left_out > 0) what = counted(outcome.cards_left_out, "card", "cards");
  if (outcome.cards_left_out > 0 && outcome.lines_left_out > 0) what += " and ";
  if (outcome.lines_left_out > 0) what += counted(outcome.lines_left_out, "line", "lines");
  std::fflush(stdout);
  say(path + ": " + what + " left out, kept as they were in " + rejects);
  return kNotConsistent;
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

namespace {

using KeptCards = std::function<exchange::KeptCard(std::uint32_t record)>;

// The card of each person of NAMES, with what `kept` gives of their record.
int write_vcards(const std::string& directory, exchange::VcardVersion version,
                 const KeptCards& kept) {
  int exit_code = kDone;
  bool unreadable = false;
  if (!read_people(
          directory,
          [&](const book::NamesBuffer& person, std::uint32_t record) {
            exchange::ExportedCard card =
                exchange::exported_card(person, record, version, kept(record));
            if (!card.problem.empty()) {
              say(card.problem + "; exported from the fields of NAMES alone");
              unreadable = true;
            }
            std::cout << card.text;
          },
          exit_code))
    return exit_code;
  const int code = written(exit_code);
  return code == kDone && unreadable ? kNotConsistent : code;
}

}  // namespace

int export_vcard(const std::string& directory, exchange::VcardVersion version) {
  platform::PosixFileSystem files;
  exchange::CardsReading cards;
  // Read at the first person, once the pass over NAMES is made, so that a person saved just
  // before it is found with the entry that the save gave them.
  std::optional<store::Status> opened;
  bool unread = false;
  const int code = write_vcards(directory, version, [&](std::uint32_t record) {
    if (!opened) {
      opened = cards.open(files, directory);
      if (!opened->ok()) {
        std::fprintf(stderr,
                     "kithly-tool: %s: cannot be read (%s); everyone exported from the fields "
                     "of NAMES alone\n",
                     book::cards_def().name.c_str(),
                     store::error_text_of(opened->code, opened->detail).c_str());
        unread = true;
      }
    }
    std::optional<std::string> payload = cards.payload(record);
    if (!cards.error().ok()) {
      std::fprintf(stderr, "kithly-tool: %s; exported from the fields of NAMES alone\n",
                   cards.error().detail.c_str());
      unread = true;
    }
    return exchange::KeptCard{payload ? book::uid_of_payload(*payload) : cards.uid(record),
                              std::move(payload)};
  });
  return code == kDone && unread ? kNotConsistent : code;
}

// Gathers the birthdays before writing anything, so a book that cannot be opened leaves the output
// empty and not a calendar cut short.
int export_ics(const std::string& directory) {
  std::vector<exchange::CalendarBirthday> birthdays;
  int exit_code = kDone;
  if (!read_people(
          directory,
          [&birthdays](const book::NamesBuffer& person, std::uint32_t) {
            // A BDAY of 0 means that no birthday is stored.
            if (person.BDAY != 0) birthdays.push_back(exchange::calendar_birthday(person));
          },
          exit_code))
    return exit_code;
  std::cout << exchange::birthday_calendar(birthdays, platform::utc_stamp_now());
  return written(exit_code);
}

int query(const std::string& directory, const std::string& text, bool header) {
  std::vector<std::string> lines;
  const exchange::SearchText wanted(text);
  int exit_code = kDone;
  if (!read_people(
          directory,
          [&](const book::NamesBuffer& person, std::uint32_t) {
            for (std::string& line : exchange::query_lines(person, wanted)) lines.push_back(line);
          },
          exit_code))
    return exit_code;
  if (header)
    std::cout << "KITHLY: " << lines.size() << (lines.size() == 1 ? " address" : " addresses")
              << " for " << text << "\n";
  for (const std::string& line : lines) std::cout << line << "\n";
  return written(lines.empty() ? kNotConsistent : kDone);
}

int find(const std::string& directory, const std::string& text) {
  std::size_t found = 0;
  const exchange::SearchText wanted(text);
  int exit_code = kDone;
  if (!read_people(
          directory,
          [&](const book::NamesBuffer& person, std::uint32_t) {
            if (!exchange::mentions(person, wanted)) return;
            std::cout << exchange::find_line(person) << "\n";
            ++found;
          },
          exit_code))
    return exit_code;
  return written(found == 0 ? kNotConsistent : kDone);
}

int birthdays(const std::string& directory, int days) {
  platform::SystemClock clock;
  // Read once, so that everyone is measured against the same day even if midnight passes during
  // the reading.
  platform::CivilDate today = clock.today();
  std::vector<exchange::BirthdayAhead> ahead;
  int exit_code = kDone;
  if (!read_people(
          directory,
          [&](const book::NamesBuffer& person, std::uint32_t) {
            if (auto birthday =
                    exchange::birthday_ahead(person, {today.year, today.month, today.day}, days))
              ahead.push_back(*birthday);
          },
          exit_code))
    return exit_code;
  // People arrive in last-name order, so the list has to be sorted by date before it is printed.
  exchange::sort_by_days_to_go(ahead);
  for (const exchange::BirthdayAhead& birthday : ahead)
    std::cout << exchange::birthday_line(birthday) << "\n";
  // An empty list is a normal answer here and exits with 0, unlike a search without a match.
  return written(exit_code);
}

const std::vector<const store::FileDef*>& program_file_defs() {
  static const std::vector<const store::FileDef*> defs{&book::names_def(), &book::category_def(),
                                                       &book::setup_def(), &book::cards_def()};
  return defs;
}

// A file of the set that is simply not there yet, beside others that are: the next start
// of the program (or import) makes it, as a first start does. A data file whose memo file
// holds memos or whose log holds saves is missing, not yet to be made.
bool made_at_next_start(const store::FileDef& def, platform::FileSystem& files,
                        const std::string& directory) {
  auto there = [&](const std::string& name) {
    return files.exists(platform::join_path(directory, name));
  };
  // A file that exists is not to be made, and one that left memos or saves behind has been lost.
  if (there(def.name) || !store::left_of_a_missing_data_file(def, files, directory).empty())
    return false;
  // This file is known to be absent by now, so a hit can only be another one. In an empty folder
  // there is none, and the file is then reported as one that cannot be opened.
  for (const store::FileDef* other : program_file_defs())
    if (there(other->name)) return true;
  return false;
}

void say_made_at_next_start(const std::string& name) {
  std::printf("kithly-tool: %s: not there yet; the next start of KITHLY makes it\n", name.c_str());
}

int rebuild(const std::string& directory) {
  if (!folder_is_there(directory)) return kCannotOpen;
  platform::PosixFileSystem files;
  book::ProgramFiles program(files, directory);
  int exit_code = kDone;
  for (store::KeyedFile* file : {&program.names(), &program.category(), &program.cards()}) {
    if (made_at_next_start(file->def(), files, directory)) {
      say_made_at_next_start(file->name());
      continue;
    }
    file->open();
    if (file->error_code() != store::error::kNone &&
        file->error_code() != store::error::kRebuildKeys)
      return file_failure(*file, "cannot open");
    file->rebuild_keys();
    if (file->error_code() != store::error::kNone) return file_failure(*file, "cannot rebuild");
    std::printf("kithly-tool: %s: keys rebuilt, %s\n", file->name().c_str(),
                counted(file->record_count(), "record", "records").c_str());
    const std::uint32_t missing = file->missing_records();
    if (missing > 0) {
      say(file->name() + ": " + counted(missing, "record", "records") +
          " missing: the file is cut short (kithly-tool check names them)");
      exit_code = kNotConsistent;
    }
    const std::size_t damaged = file->damaged_records().size();
    if (damaged > 0) {
      say(file->name() + ": " + counted(damaged, "damaged record", "damaged records") +
          " left out of the keys; the data file keeps them (kithly-tool check names them)");
      exit_code = kNotConsistent;
    }
  }
  return files_closed(program, exit_code);
}

// Rows are gathered up to this many bytes before they are written.
constexpr std::size_t kRowsWrittenAtOnce = 64 * 1024;

int export_csv(const std::string& directory) {
  if (!folder_is_there(directory)) return kCannotOpen;
  // The header goes out only once the files could be read.
  bool header_written = false;
  // Called before each row and once more after a successful read. The flag makes it write a single
  // time, so an empty book still gives a header and one that cannot be opened gives nothing.
  auto header = [&header_written] {
    if (!header_written) std::cout << exchange::csv_row(exchange::names_csv_header());
    header_written = true;
  };
  int exit_code = kDone;
  // Both are reused from row to row, which saves allocating them anew for each person.
  std::vector<std::string> values;
  std::string rows;
  bool read = read_people(
      directory,
      [&](const book::NamesBuffer& person, std::uint32_t) {
        header();
        exchange::names_csv_values(person, values);
        exchange::append_csv_row(rows, values);
        if (rows.size() >= kRowsWrittenAtOnce) {
          std::cout << rows;
          rows.clear();
        }
      },
      exit_code);
  if (read) header();
  // The rows left over since the last full block; without this an export smaller than 64 KB would
  // be a header alone.
  std::cout << rows;
  return written(exit_code);
}

int print_pdf(const std::string& printed, const std::string& pdf_path) {
  platform::PosixFileSystem files;
  const std::string stream_path = platform::folder_status(printed) == platform::FileStatus::ok
                                      ? platform::join_path(printed, "KITHLY.PRN")
                                      : printed;
  if (platform::same_file(stream_path, pdf_path)) {
    say(pdf_path + ": the PDF would replace the printed reports");
    return kCannotOpen;
  }
  std::string stream, error;
  if (!read_input(stream_path, stream, error)) {
    say(stream_path + ": " + error);
    return kCannotOpen;
  }
  const std::vector<base::PrintedPage> pages = base::printed_pages(stream);
  if (pages.empty()) {
    say(stream_path + ": no page was printed");
    return kNotConsistent;
  }
  std::string pdf;
  if (!platform::make_pdf(pages, platform::this_machines_paper(), pdf, error)) {
    say(error);
    return kCannotOpen;
  }
  if (!write_whole_file(files, pdf_path, pdf, error)) {
    say(pdf_path + ": " + error);
    return kCannotOpen;
  }
  std::printf("kithly-tool: %s\n", counted(pages.size(), "page", "pages").c_str());
  return kDone;
}

// The people whose stored derived fields (FULL_NAME, CSZ, the birthday month and day, PAUSE)
// are not what their sources give, as an exit code.
int check_derived_fields(const std::string& directory) {
  std::vector<std::string> problems;
  // `people` counts persons and `total` counts fields: one person with a wrong MONTH and MO_NAME
  // gives 1 and 2, and two lines in `problems`.
  std::size_t people = 0, total = 0;
  int exit_code = kDone;
  if (!read_people(
          directory,
          [&](const book::NamesBuffer& person, std::uint32_t record) {
            std::vector<book::DerivedField> fields = book::disagreeing_fields(person);
            if (!fields.empty()) ++people;
            // Each field raises the total, but only the first 50 get a text, so a large book does
            // not fill the memory with messages. The stored name is in code page 437 and is turned
            // into UTF-8 for the terminal.
            for (const book::DerivedField& field : fields)
              if (++total <= kErrorsShown)
                problems.push_back("record " + std::to_string(record) + " (" +
                                   base::cp437_to_utf8(person.FULL_NAME.clip()) +
                                   "): " + std::string(field.name) + " disagrees with " +
                                   std::string(field.sources));
          },
          exit_code))
    return exit_code;
  if (people == 0) return kDone;
  const char* names = book::names_def().name.c_str();
  std::printf("kithly-tool: %s: %s whose derived fields disagree with their sources\n", names,
              counted(people, "person", "people").c_str());
  for (const std::string& problem : problems)
    std::printf("kithly-tool: %s: %s\n", names, problem.c_str());
  if (total > kErrorsShown)
    std::printf("kithly-tool: %s: and %zu more\n", names, total - kErrorsShown);
  return kNotConsistent;
}

// The entries of the card store whose parts do not make a whole entry, as an exit code.
int check_card_entries(const std::string& directory) {
  platform::PosixFileSystem files;
  book::CardEntriesFound found;
  const char* cards = book::cards_def().name.c_str();
  store::Status status = book::check_card_entries(files, directory, kErrorsShown, found);
  if (!status.ok()) {
    std::printf("kithly-tool: %s: cannot read the entries (%s)\n", cards,
                store::error_text_of(status.code, status.detail).c_str());
    return kCannotOpen;
  }
  if (found.broken == 0) return kDone;
  std::printf("kithly-tool: %s: %s not whole\n", cards,
              counted(found.broken, "entry", "entries").c_str());
  for (const std::string& problem : found.problems)
    std::printf("kithly-tool: %s: %s\n", cards, problem.c_str());
  if (found.broken > found.problems.size())
    std::printf("kithly-tool: %s: and %zu more\n", cards, found.broken - found.problems.size());
  return kNotConsistent;
}

// The people whose category is not on file, as an exit code.
int check_people_categories(const std::string& directory) {
  platform::PosixFileSystem files;
  book::PeopleCategoriesFound found;
  const char* names = book::names_def().name.c_str();
  store::Status status = book::check_people_categories(files, directory, kErrorsShown, found);
  if (!status.ok()) {
    std::printf("kithly-tool: %s: cannot read the categories of the people (%s)\n", names,
                store::error_text_of(status.code, status.detail).c_str());
    return kCannotOpen;
  }
  if (found.off_file == 0) return kDone;
  std::printf("kithly-tool: %s: %s in a category not on file\n", names,
              counted(found.off_file, "person", "people").c_str());
  for (const book::PersonOffFile& person : found.named)
    std::printf("kithly-tool: %s: record %u (%s): category %s is not in %s\n", names, person.record,
                base::cp437_to_utf8(person.full_name).c_str(),
                base::cp437_to_utf8(person.category).c_str(), book::category_def().name.c_str());
  if (found.off_file > found.named.size())
    std::printf("kithly-tool: %s: and %zu more\n", names, found.off_file - found.named.size());
  return kNotConsistent;
}

// The files a rebuild or a create writes under another name before renaming them into place,
// left behind when it did not finish: a note, since the files in place are untouched.
void say_left_over_work_files(const store::FileDef& def, platform::FileSystem& files,
                              const std::string& directory) {
  std::vector<std::string> names = {def.name, store::memo_file_name(def.name),
                                    store::log_file_name(def.name)};
  for (std::size_t k = 1; k <= def.keys.size(); ++k)
    names.push_back(store::key_file_name(def.name, static_cast<int>(k)));
  std::string left;
  for (const std::string& name : names)
    if (files.exists(platform::join_path(directory, name + ".TMP")))
      left += (left.empty() ? "" : ", ") + name + ".TMP";
  if (!left.empty())
    std::printf(
        "kithly-tool: %s: note: %s left by a rebuild or create that did not finish; the next "
        "rebuild or start of KITHLY removes them\n",
        def.name.c_str(), left.c_str());
}

int check(const std::string& directory) {
  if (!folder_is_there(directory)) return kCannotOpen;
  platform::PosixFileSystem files;
  int exit_code = kDone;
  std::size_t consistent_books = 0;  // of NAMES and CATEGORY
  for (const store::FileDef* def : program_file_defs()) {
    if (made_at_next_start(*def, files, directory)) {
      say_made_at_next_start(def->name);
      continue;
    }
    store::CheckResult result = store::check_file(*def, files, directory);
    const bool in_use = result.outcome == store::CheckResult::Outcome::in_use;
    if (in_use) result = store::check_committed(*def, files, directory);
    std::printf("kithly-tool: %s\n", result.summary.c_str());
    for (const std::string& problem : result.problems)
      std::printf("kithly-tool: %s: %s\n", def->name.c_str(), problem.c_str());
    for (const std::string& note : result.notes)
      std::printf("kithly-tool: %s: note: %s\n", def->name.c_str(), note.c_str());
    if (in_use)
      std::printf("kithly-tool: %s: the key files were not checked: KITHLY has the folder open\n",
                  def->name.c_str());
    else
      say_left_over_work_files(*def, files, directory);
    if (result.outcome == store::CheckResult::Outcome::cannot_open) exit_code = kCannotOpen;
    if (result.outcome == store::CheckResult::Outcome::inconsistent && exit_code == kDone)
      exit_code = kNotConsistent;
    if (def == &book::names_def() && result.outcome == store::CheckResult::Outcome::consistent)
      exit_code = std::max(exit_code, check_derived_fields(directory));
    if (def == &book::cards_def() && result.outcome == store::CheckResult::Outcome::consistent)
      exit_code = std::max(exit_code, check_card_entries(directory));
    if ((def == &book::names_def() || def == &book::category_def()) &&
        result.outcome == store::CheckResult::Outcome::consistent)
      ++consistent_books;
  }
  if (consistent_books == 2) exit_code = std::max(exit_code, check_people_categories(directory));
  return exit_code;
}

}  // namespace kithly::tool
