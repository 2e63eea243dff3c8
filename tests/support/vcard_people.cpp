/*
 * Runs the import's streaming reader over text in memory and gathers what its callbacks report
 * into one result.
 */
#include "support/vcard_people.h"

#include "exchange/text_source.h"
#include "exchange/vcard_import.h"

namespace kithly::exchange {

VcardPeople read_vcard_people(std::string_view text, TextConversion& conversion) {
  VcardPeople out;
  // Kept apart so that they can follow the file errors, whatever order the reader reports them in.
  std::vector<std::string> card_errors;
  TextInMemory source(text);
  read_vcard_people(source, conversion,
                    {.person = [&](const book::NamesBuffer& person,
                                   std::size_t) { out.people.push_back(person); },
                     .notice = [&](const std::string& text) { out.notices.push_back(text); },
                     .file_error = [&](const std::string& text) { out.errors.push_back(text); },
                     .card_error = [&](const std::string& text) { card_errors.push_back(text); }});
  out.errors.insert(out.errors.end(), card_errors.begin(), card_errors.end());
  // One error empties the list, so people and errors are never both filled.
  if (!out.errors.empty()) out.people.clear();
  return out;
}

}  // namespace kithly::exchange
