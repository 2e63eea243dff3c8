#include "exchange/names_import.h"

#include "exchange/kept_csv_column.h"
#include "exchange/stored_card.h"

namespace kithly::exchange {

ImportOutcome import_names(book::ProgramFiles& files, TextSource& csv,
                           const NamesCsvOptions& options, bool skip_existing,
                           const std::function<std::string()>& new_uid) {
  ImportOutcome outcome;
  PeopleBatch batch(files, skip_existing);
  outcome.read = read_names_csv(
      csv, options,
      [&](const book::NamesBuffer& person, std::size_t line,
          const std::vector<UnknownValue>& unknown) {
        const std::string which = "the person of line " + std::to_string(line);
        if (unknown.empty())
          batch.add(person, which);
        else
          batch.add(person, which, unknown_columns_payload(person, unknown, line, new_uid()));
      });
  outcome.added = batch.finish(outcome.read.errors.empty());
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
