#include "exchange/names_import.h"

#include "exchange/kept_csv_column.h"
#include "exchange/stored_card.h"

namespace kithly::exchange {

CsvImportOutcome import_names(book::ProgramFiles& files, TextSource& csv,
                              const NamesCsvOptions& options, const CsvImportSettings& settings,
                              RejectsFile* rejects) {
  PeopleBatch batch(files, settings.skip_existing);
  const bool keep_rejects = rejects != nullptr && !settings.all_or_nothing;
  const NamesCsvOutcome read = read_names_csv(
      csv, options,
      [&](const book::NamesBuffer& person, std::size_t line,
          const std::vector<UnknownValue>& unknown) {
        const std::string which = "the person of line " + std::to_string(line);
        if (unknown.empty())
          batch.add(person, which);
        else
          batch.add(person, which,
                    unknown_columns_payload(person, unknown, line, settings.new_uid()));
      },
      keep_rejects ? [rejects](std::string_view text) { rejects->write(text); }
                   : std::function<void(std::string_view)>());
  CsvImportOutcome outcome;
  for (const ImportError& error : read.errors) outcome.errors.push_back(error.text());
  outcome.errors_left_off = read.errors_left_off;
  outcome.header_refused = read.header_refused;
  outcome.rows_left_out = read.rows_left_out;
  outcome.rest_from_line = read.rest_from_line;
  outcome.kept_columns = read.unknown_columns;
  finish_csv_import(outcome, csv, batch, keep_rejects ? rejects : nullptr, settings.all_or_nothing);
  return outcome;
}

std::string unknown_columns_payload(const book::NamesBuffer& person,
                                    const std::vector<UnknownValue>& unknown, std::size_t line,
                                    const std::string& uid) {
  StoredCard card;
  card.uid = uid;
  card.seen = group_sums(person);
  card.version = "4.0";
  for (const UnknownValue& kept : unknown)
    card.properties.push_back(kept_csv_column(kept.column, kept.value, line));
  card.owners.assign(card.properties.size(), FieldGroup::none);
  return stored_card_payload(card);
}

}  // namespace kithly::exchange
