#include "exchange/card_file.h"

#include "exchange/text_source.h"
#include "exchange/transliteration.h"
#include "exchange/vcard_import.h"
#include "exchange/vcard_reader.h"

namespace kithly::exchange {

std::optional<CardOfFile> read_card_file(std::string_view bytes, std::string_view name,
                                         std::string& problem) {
  TextInMemory text(bytes);
  VcardReader reader(text);
  Vcard card;
  std::optional<CardOfFile> found;
  std::size_t cards = 0;
  for (VcardReader::Result result; (result = reader.next(card)) != VcardReader::Result::end;) {
    if (result == VcardReader::Result::error) {
      problem = left_out_message(reader.error());
      return std::nullopt;
    }
    if (++cards > 1) {
      problem = "holds more than one card";
      return std::nullopt;
    }
    TextConversion conversion;
    VcardReading to;
    to.person = [&found](const book::NamesBuffer& person, const StoredCard& kept, std::size_t) {
      found = CardOfFile{person, kept};
    };
    read_card_person(card, 1, conversion, to);
  }
  if (!found) {
    problem = "holds no card";
    return std::nullopt;
  }
  if (found->card.uid.empty()) found->card.uid = name.substr(0, name.size() - 4);
  return found;
}

}  // namespace kithly::exchange
