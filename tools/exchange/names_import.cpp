/*
 * Passes people straight from read_names_csv to one PeopleBatch as their rows are read, then lets
 * the batch commit only if the reader reported no errors.
 */
#include "exchange/names_import.h"

namespace kithly::exchange {

ImportOutcome import_names(book::ProgramFiles& files, TextSource& csv,
                           const NamesCsvOptions& options, bool skip_existing) {
  ImportOutcome outcome;
  PeopleBatch batch(files, skip_existing);
  outcome.read =
      read_names_csv(csv, options, [&](const book::NamesBuffer& person, std::size_t line) {
        batch.add(person, "the person of line " + std::to_string(line));
      });
  // Must follow the assignment to outcome.read, whose errors decide between commit and rollback.
  outcome.added = batch.finish(outcome.read.errors.empty());
  return outcome;
}

}  // namespace kithly::exchange
