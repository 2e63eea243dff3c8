#include "exchange/vcard_names_import.h"

#include "exchange/stored_card.h"
#include "exchange/vcard_import.h"

namespace kithly::exchange {

VcardImportOutcome import_vcards(book::ProgramFiles& files, TextSource& vcards,
                                 TextConversion& conversion, const VcardImportSettings& settings,
                                 RejectsFile* rejects) {
  VcardImportOutcome outcome;
  PeopleBatch batch(files, settings.skip_existing);
  const bool keep_rejects = rejects != nullptr && !settings.all_or_nothing;
  read_vcard_people(
      vcards, conversion,
      {.person =
           [&](const book::NamesBuffer& person, const StoredCard& card, std::size_t number) {
             // All or nothing, nothing is kept after a card left out: the rest is only read.
             if (settings.all_or_nothing && outcome.left_out() > 0) return;
             StoredCard kept = card;
             if (kept.uid.empty()) kept.uid = settings.new_uid();
             batch.add(person, "person " + std::to_string(number), stored_card_payload(kept));
           },
       .notice = settings.notice,
       .left_out =
           [&outcome](const VcardFileError& error) {
             ++(error.card != 0 ? outcome.cards_left_out : outcome.lines_left_out);
             if (outcome.errors.size() < VcardImportOutcome::kErrorsKept)
               outcome.errors.push_back(left_out_message(error));
           },
       .left_out_text = keep_rejects ? [rejects](std::string_view text) { rejects->write(text); }
                                     : std::function<void(std::string_view)>()});
  outcome.read_failure = vcards.failure();
  bool keep = outcome.read_failure.empty() && !(settings.all_or_nothing && outcome.left_out() > 0);
  if (keep && keep_rejects && !rejects->keep(outcome.rejects_failure)) keep = false;
  outcome.added = batch.finish(keep);
  return outcome;
}

}  // namespace kithly::exchange
