#include "support/vcard_people.h"

#include "exchange/text_source.h"
#include "exchange/vcard_import.h"

namespace kithly::exchange {

VcardPeople read_vcard_people(std::string_view text, TextConversion& conversion) {
  VcardPeople out;
  TextInMemory source(text);
  read_vcard_people(
      source, conversion,
      {.person =
           [&](const book::NamesBuffer& person, const StoredCard& card, std::size_t) {
             out.people.push_back(person);
             out.cards.push_back(card);
           },
       .notice = [&](const std::string& text) { out.notices.push_back(text); },
       .left_out = [&](const VcardFileError& e) { out.errors.push_back(left_out_message(e)); },
       .left_out_text = [&](std::string_view text) { out.left_out += text; }});
  return out;
}

}  // namespace kithly::exchange
