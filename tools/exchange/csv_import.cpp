#include "exchange/csv_import.h"

namespace kithly::exchange {

void CsvImportOutcome::add_error(std::string error) {
  if (errors.size() < kErrorsKept)
    errors.push_back(std::move(error));
  else
    ++errors_left_off;
}

void finish_csv_import(CsvImportOutcome& outcome, const TextSource& text, PeopleBatch& batch,
                       RejectsFile* rejects, bool all_or_nothing) {
  outcome.read_failure = text.failure();
  bool keep = !outcome.header_refused && outcome.read_failure.empty() &&
              !(all_or_nothing && outcome.rows_left_out > 0);
  if (keep && rejects != nullptr && !all_or_nothing && !rejects->keep(outcome.rejects_failure))
    keep = false;
  outcome.added = batch.finish(keep);
}

}  // namespace kithly::exchange
