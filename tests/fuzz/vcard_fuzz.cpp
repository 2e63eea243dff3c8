// Arbitrary bytes read as a vCard file: its cards and their properties, then its people, as
// they are and transliterated. Nothing may crash, and reading always comes to an end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "exchange/text_source.h"
#include "exchange/transliteration.h"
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

  for (bool transliterate : {false, true}) {
    TextInMemory people_source(text);
    TextConversion conversion{transliterate, {}};
    VcardReading to;
    to.person = [](const auto&, std::size_t) {};
    to.notice = [](const std::string&) {};
    to.file_error = [](const std::string&) {};
    to.card_error = [](const std::string&) {};
    read_vcard_people(people_source, conversion, to);
  }
  return 0;
}
