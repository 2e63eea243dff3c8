#include <cstdint>
#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "book/card_identity.h"
#include "book/records.h"
#include "commands.h"
#include "exchange/birthday_calendar.h"
#include "exchange/cards_reading.h"
#include "exchange/csv.h"
#include "exchange/names_csv.h"
#include "exit_codes.h"
#include "folder_is_there.h"
#include "output_written.h"
#include "people_reading.h"
#include "platform/posix_file_system.h"
#include "platform/utc_time.h"
#include "say.h"
#include "store/file_errors.h"

namespace kithly::tool {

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

// Rows are gathered up to this many bytes before they are written.
constexpr std::size_t kRowsWrittenAtOnce = 64 * 1024;

}  // namespace

int export_csv(const std::string& directory) {
  if (!folder_is_there(directory)) return kCannotOpen;
  // The header goes out only once the files could be read.
  bool header_written = false;
  auto header = [&header_written] {
    if (!header_written) std::cout << exchange::csv_row(exchange::names_csv_header());
    header_written = true;
  };
  int exit_code = kDone;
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
  std::cout << rows;
  return written(exit_code);
}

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

int export_ics(const std::string& directory) {
  std::vector<exchange::CalendarBirthday> birthdays;
  int exit_code = kDone;
  if (!read_people(
          directory,
          [&birthdays](const book::NamesBuffer& person, std::uint32_t) {
            if (person.BDAY != 0) birthdays.push_back(exchange::calendar_birthday(person));
          },
          exit_code))
    return exit_code;
  std::cout << exchange::birthday_calendar(birthdays, platform::utc_stamp_now());
  return written(exit_code);
}

}  // namespace kithly::tool
