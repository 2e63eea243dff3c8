// Arbitrary bytes read as a vCard file: its cards and their properties, then its people with
// the cards the store keeps. Nothing may crash, reading always comes to an end, and a kept
// card reads back as it was written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "exchange/stored_card.h"
#include "exchange/text_source.h"
#include "exchange/transliteration.h"
#include "exchange/vcard_export.h"
#include "exchange/vcard_import.h"
#include "exchange/vcard_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kithly::exchange;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  TextInMemory cards_source(text);
  VcardReader reader(cards_source);
  Vcard card;
  // Each result takes at least one line, so a file of n bytes has at most n + 1 of them.
  std::size_t results = 0;
  for (VcardReader::Result r; (r = reader.next(card)) != VcardReader::Result::end;) {
    if (++results > size + 1) std::abort();
    if (r != VcardReader::Result::card) continue;
    for (const VcardProperty& p : card.properties) {
      p.parameter("TYPE");
      p.has_type("home");
      unescape_vcard_text(p.value);
      split_vcard_value(p.value, ';');
    }
  }

  // Each person's card as the store keeps it reads back as it was written, and exports.
  for (bool note_changes : {false, true}) {
    TextInMemory people_source(text);
    TextConversion conversion{note_changes, {}};
    VcardReading to;
    to.person = [](const kithly::book::NamesBuffer& person, const StoredCard& card, std::size_t) {
      StoredCard kept = card;
      kept.uid = "fuzz";
      const std::string payload = stored_card_payload(kept);
      std::string problem;
      std::optional<StoredCard> back = parse_stored_card(payload, problem);
      if (!back || stored_card_payload(*back) != payload) std::abort();
      vcard_of(person, VcardVersion::v4_0, back->uid, &*back);
    };
    to.notice = [](const std::string&) {};
    to.left_out = [](const VcardFileError&) {};
    to.left_out_text = [](std::string_view) {};
    read_vcard_people(people_source, conversion, to);
  }
  return 0;
}
