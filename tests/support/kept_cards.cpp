#include "support/kept_cards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "base/code_page_437.h"
#include "exchange/memo_text.h"
#include "exchange/text_source.h"
#include "exchange/vcard_import.h"
#include "exchange/vcard_reader.h"
#include "support/person.h"

namespace kithly::exchange {

namespace {

std::string cp437(std::string_view utf8) {
  return base::utf8_to_cp437(utf8).value_or("?");
}

Vcard card_of(const std::string& text) {
  TextInMemory source(text);
  VcardReader reader(source);
  Vcard card;
  EXPECT_EQ(reader.next(card), VcardReader::Result::card) << reader.error().message;
  return card;
}

}  // namespace

KeptPerson kept_person(const std::string& text, const testing::Person& fields,
                       std::string_view owners, std::vector<StoredMemoLine> memo, std::string uid) {
  KeptPerson in{testing::names_record(fields), stored_card_of(card_of(text))};
  std::vector<std::string> lines;
  for (const StoredMemoLine& line : memo) lines.push_back(cp437(line.text));
  set_memo_lines(in.person.MEMO, lines);
  in.card.owners.clear();
  for (char c : owners) in.card.owners.push_back(static_cast<FieldGroup>(c));
  EXPECT_EQ(in.card.owners.size(), in.card.properties.size()) << text;
  in.card.memo = std::move(memo);
  in.card.seen = group_sums(in.person);
  in.card.uid = std::move(uid);
  return in;
}

std::string android_phone_card_text() {
  return "BEGIN:VCARD\r\nVERSION:2.1\r\n"
         "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;Anna;;;\r\n"
         "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Anna M=C3=BCller\r\n"
         "TEL;CELL:202-555-0147\r\nTEL;HOME:202-555-0100\r\nEMAIL;HOME:anna@example.de\r\n"
         "PHOTO;ENCODING=BASE64;JPEG:/9j/4AAQSkZJRgABAQAAAQABAAD\r\n"
         " /2wBDAAgGBgcGBQgHBwcJCQgKDBQNDAsL\r\n\r\n"
         "X-PHONETIC-FIRST-NAME:Anna\r\n"
         "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Gr=C3=BC=C3=9Fe=0D=0Aaus K=C3=B6ln\r\n"
         "X-ANDROID-CUSTOM:vnd.android.cursor.item/nickname;Anni;1;;;;;;;;;;;;;\r\n"
         "END:VCARD\r\n";
}

KeptPerson android_phone_card() {
  return kept_person(android_phone_card_text(),
                     {.fname = "Anna",
                      .lname = cp437("Müller"),
                      .h_phone = "(202)555-0100",
                      .phone_1 = "(202)555-0147",
                      .phone_label1 = "Mobile"},
                     "nnppm-mm-",
                     {{"E-mail: anna@example.de", 4},
                      {"X-phonetic-first-name: Anna", 6},
                      {"Grüße", 7},
                      {"aus Köln", 7}},
                     "kithly-1");
}

std::string iphone_card_text() {
  return "BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Apple Inc.//iPhone OS 17.2//EN\r\n"
         "N:Knudson;;;;\r\nFN:Knudson\r\nORG:Knudson Boats;Sales;\r\n"
         "item2.TEL;type=pref:(202) 555-0111\r\nitem2.X-ABLabel:Boat\r\n"
         "TEL;type=CELL;type=VOICE:+44 7700 900123\r\n"
         "EMAIL;type=INTERNET;type=HOME:k@example.org\r\n"
         "item1.ADR;type=HOME;type=pref:;;1 Harbour Rd;Portland;ME;04101;United States\r\n"
         "item1.X-ABADR:us\r\nADR;type=WORK:;;9 Dock St;Bath;ME;04530;\r\n"
         "NOTE:Met at the boat show in 2019. Keeps a sailing dinghy at the marina and a "
         "canoe at the lake cabin\\; call before noon.\\nPrefers texts.\r\n"
         "CATEGORIES:sailing\r\nX-SOCIALPROFILE;type=twitter:https://twitter.com/knudson\r\n"
         "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQAAAQABAAD/2wBD\r\n"
         "X-ABUID:5E4C2D1A-1111-2222-3333-444455556666:ABPerson\r\nEND:VCARD\r\n";
}

KeptPerson iphone_card() {
  return kept_person(
      iphone_card_text(),
      {.lname = "Knudson",
       .address = "1 Harbour Rd",
       .city = "Portland",
       .state = "ME",
       .zip = "04101",
       .phone_1 = "(202)555-0111",
       .phone_label1 = "Boat",
       .category = "SAILING",
       .company = "Knudson Boats"},
      "-nncppmma-mmkm--",
      {{"Department: Sales", 3},
       {"Mobile: +44 7700 900123", 6},
       {"E-mail: k@example.org", 7},
       {"Country: United States", 8},
       {"Work address: 9 Dock St, Bath, ME, 04530", 10},
       {"X-socialprofile: https://twitter.com/knudson", 13},
       {"Met at the boat show in 2019. Keeps a sailing dinghy at the marina and a", 11},
       {"canoe at the lake cabin; call before noon.", 11},
       {"Prefers texts.", 11}},
      "kithly-2");
}

std::string kithly_card_text() {
  return "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:kithly-7\r\nFN:Anne B. Smith\r\nN:Smith;Anne;B;;\r\n"
         "ADR;TYPE=home:;;1 Main St;Springfield;IL;62701;USA\r\n"
         "TEL;TYPE=home,voice:(202)555-0147\r\nitem1.TEL;TYPE=voice:(202)555-0111\r\n"
         "item1.X-ABLABEL:Grandma's\r\nEMAIL;TYPE=internet:anne@example.org\r\nORG:Acme\r\n"
         "CATEGORIES:FRIENDS\r\nBDAY:19700228\r\nNOTE:Likes tea\\, not coffee\r\nEND:VCARD\r\n";
}

KeptPerson kithly_card() {
  return kept_person(
      kithly_card_text(),
      {.fname = "Anne",
       .mname = "B",
       .lname = "Smith",
       .address = "1 Main St",
       .city = "Springfield",
       .state = "IL",
       .zip = "62701",
       .bday = {1970, 2, 28},
       .h_phone = "(202)555-0147",
       .phone_1 = "(202)555-0111",
       .phone_label1 = "Grandma's",
       .category = "FRIENDS",
       .company = "Acme"},
      "-nnapppmckbm",
      {{"Country: USA", 3}, {"E-mail: anne@example.org", 7}, {"Likes tea, not coffee", 11}},
      "kithly-7");
}

KeptPerson as_imported(const std::string& text, const std::string& uid) {
  KeptPerson in;
  TextConversion conversion;
  read_card_person(card_of(text), 1, conversion,
                   {.person =
                        [&](const book::NamesBuffer& person, const StoredCard& card, std::size_t) {
                          in = {person, card};
                        },
                    .notice = nullptr,
                    .left_out = nullptr,
                    .left_out_text = nullptr});
  if (in.card.uid.empty()) in.card.uid = uid;
  return in;
}

}  // namespace kithly::exchange
