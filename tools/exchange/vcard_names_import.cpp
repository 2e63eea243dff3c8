/*
 * Adds the people of a vCard text to NAMES as one batch. read_vcard_people calls back with each
 * person and error: people go to the batch, errors to the outcome. finish() comes last and keeps
 * the batch only if no error was counted and the source was read to its end.
 */
#include "exchange/vcard_names_import.h"

#include <algorithm>

#include "exchange/vcard_import.h"

namespace kithly::exchange {

std::vector<std::string> VcardImportOutcome::first_errors(std::size_t count) const {
  // With a count of 10, 3 line errors and 20 card errors give 3 and then 7. first never holds more
  // than count, so the subtraction below cannot wrap.
  std::vector<std::string> first(line_errors.begin(),
                                 line_errors.begin() + std::min(count, line_errors.size()));
  const std::size_t more = std::min(count - first.size(), card_errors.size());
  first.insert(first.end(), card_errors.begin(), card_errors.begin() + more);
  return first;
}

VcardImportOutcome import_vcards(book::ProgramFiles& files, TextSource& vcards,
                                 TextConversion& conversion, bool skip_existing,
                                 const std::function<void(const std::string&)>& notice) {
  VcardImportOutcome outcome;
  PeopleBatch batch(files, skip_existing);
  // Makes a callback that counts every error but bounds how many texts are stored.
  auto keep = [&outcome](std::vector<std::string>& errors) {
    return [&outcome, &errors](const std::string& text) {
      ++outcome.errors;
      if (errors.size() < VcardImportOutcome::kErrorsKept) errors.push_back(text);
    };
  };
  read_vcard_people(vcards, conversion,
                    {.person =
                         [&](const book::NamesBuffer& person, std::size_t card) {
                           // After an error nothing will be kept: the cards are only checked.
                           if (outcome.errors == 0)
                             batch.add(person, "person " + std::to_string(card));
                         },
                     .notice = notice,
                     .file_error = keep(outcome.line_errors),
                     .card_error = keep(outcome.card_errors)});
  outcome.read_failure = vcards.failure();
  outcome.added = batch.finish(outcome.errors == 0 && outcome.read_failure.empty());
  return outcome;
}

}  // namespace kithly::exchange
