#include "exchange/stored_card.h"

#include <gtest/gtest.h>

#include <string>

#include "exchange/text_source.h"
#include "exchange/vcard_reader.h"

namespace kithly::exchange {
namespace {

Vcard card_of(const std::string& text) {
  TextInMemory source(text);
  VcardReader reader(source);
  Vcard card;
  EXPECT_EQ(reader.next(card), VcardReader::Result::card) << reader.error().message;
  return card;
}

std::vector<std::string> lines_of(const StoredCard& card) {
  std::vector<std::string> lines;
  for (const VcardProperty& p : card.properties) lines.push_back(content_line(p));
  return lines;
}

TEST(StoredCard, PhoneCardOfVersionTwoOneIsKeptInTheFormsOfThreeZero) {
  StoredCard stored = stored_card_of(card_of(
      "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;Anna\r\n"
      "TEL;CELL;PREF:+49 170 1234567\r\n"
      "NOTE;ENCODING=QUOTED-PRINTABLE:first=0D=0Asecond\r\n"
      "PHOTO;ENCODING=BASE64;TYPE=JPEG:/9j/4AAQ\r\n SkZJRg==\r\n\r\n"
      "END:VCARD\r\n"));
  EXPECT_EQ(stored.version, "3.0");
  EXPECT_EQ(lines_of(stored),
            (std::vector<std::string>{"N:Müller;Anna", "TEL;TYPE=CELL;TYPE=PREF:+49 170 1234567",
                                      "NOTE:first\\nsecond",
                                      "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRg=="}));
  EXPECT_EQ(stored.owners, std::vector<FieldGroup>(4, FieldGroup::none));
}

TEST(StoredCard, PayloadGivesBackTheCardWhereItsPropertiesWentAndTheMemo) {
  StoredCard stored = stored_card_of(card_of(
      "BEGIN:VCARD\r\nVERSION:4.0\r\nitem1.TEL;TYPE=\"voice,cell\":+1 202 555 0147\r\n"
      "item1.X-ABLabel:Boat\r\nEMAIL:a@example.org\r\nPHOTO:data:image/png;base64,iVBORw0K\r\n"
      "ADR;LABEL=\"1 Main St; Springfield\":;;1 Main St;Springfield;;;\r\n"
      "ADR;TYPE=home,pref;LABEL=\"2 Hill Rd, Bristol\":;;2 Hill Rd;Bristol;;;\r\nEND:VCARD\r\n"));
  stored.uid = "urn:uuid:4f7a";
  stored.owners = {FieldGroup::phones, FieldGroup::phones,  FieldGroup::memo,
                   FieldGroup::none,   FieldGroup::address, FieldGroup::memo};
  stored.seen = {1, 2, 3, 4, 5, 6, 0xFFFFFFFF};
  stored.memo = {{"E-mail: a@example.org", 2}, {"", std::nullopt}, {"a; b, c\\d", std::nullopt}};
  const std::string payload = stored_card_payload(stored);
  ASSERT_TRUE(payload.starts_with("UID:urn:uuid:4f7a\r\nBEGIN:VCARD\r\nVERSION:4.0\r\n"));

  std::string problem;
  std::optional<StoredCard> back = parse_stored_card(payload, problem);
  ASSERT_TRUE(back) << problem;
  EXPECT_EQ(back->uid, stored.uid);
  EXPECT_EQ(back->version, "4.0");
  EXPECT_EQ(back->seen, stored.seen);
  EXPECT_EQ(back->owners, stored.owners);
  EXPECT_EQ(lines_of(*back), lines_of(stored));
  EXPECT_TRUE(back->properties[3].embedded);
  EXPECT_EQ(content_line(back->properties[5]),
            "ADR;TYPE=home,pref;LABEL=\"2 Hill Rd, Bristol\":;;2 Hill Rd;Bristol;;;");
  ASSERT_EQ(back->memo.size(), 3u);
  EXPECT_EQ(back->memo[0].text, "E-mail: a@example.org");
  EXPECT_EQ(back->memo[0].from, 2u);
  EXPECT_EQ(back->memo[1].text, "");
  EXPECT_EQ(back->memo[2].text, "a; b, c\\d");
  EXPECT_FALSE(back->memo[2].from);
  EXPECT_EQ(stored_card_payload(*back), payload);
}

TEST(StoredCard, AQuoteInANameIsLeftOutSoThatTheLineReadsBack) {
  StoredCard stored = stored_card_of(
      card_of("BEGIN:VCARD\r\nVERSION:4.0\r\nTEL;T\"E=work\":+34 963 555 210\r\nEND:VCARD\r\n"));
  stored.uid = "x";
  stored.owners = {FieldGroup::memo};
  std::string problem;
  std::optional<StoredCard> back = parse_stored_card(stored_card_payload(stored), problem);
  ASSERT_TRUE(back) << problem;
  EXPECT_EQ(lines_of(*back), std::vector<std::string>{"TEL;TE=work:+34 963 555 210"});
}

TEST(StoredCard, PayloadOfAPersonMadeInKithlyHoldsOnlyTheUid) {
  StoredCard made;
  made.uid = "kithly-1";
  EXPECT_EQ(stored_card_payload(made), "UID:kithly-1\r\n");
  std::string problem;
  std::optional<StoredCard> back = parse_stored_card("UID:kithly-1\r\n", problem);
  ASSERT_TRUE(back) << problem;
  EXPECT_EQ(back->uid, "kithly-1");
  EXPECT_TRUE(back->properties.empty());
}

TEST(StoredCard, PayloadsItDidNotWriteAreRefused) {
  const char* refused[] = {
      "",
      "BEGIN:VCARD\r\nEND:VCARD\r\n",
      "UID:x\r\nBEGIN:VCARD\r\nVERSION:4.0\r\nFN:A\r\nEND:VCARD\r\n",
      "UID:x\r\nBEGIN:VCARD\r\nVERSION:4.0\r\nX-KITHLY-OWNERS:nn\r\nX-KITHLY-SEEN:0,1\r\n"
      "FN:A\r\nEND:VCARD\r\n",
      "UID:x\r\nBEGIN:VCARD\r\nVERSION:4.0\r\nX-KITHLY-OWNERS:n\r\n"
      "X-KITHLY-SEEN:00000000,00000000,00000000,00000000,00000000,00000000,00000000\r\n"
      "X-KITHLY-MEMO;FROM=1:x\r\nFN:A\r\nEND:VCARD\r\n",
      "UID:x\r\nBEGIN:VCARD\r\nVERSION:4.0\r\nFN:A\r\n",
  };
  for (const char* payload : refused) {
    std::string problem;
    EXPECT_FALSE(parse_stored_card(payload, problem)) << payload;
    EXPECT_FALSE(problem.empty()) << payload;
  }
}

TEST(StoredCard, GroupSumsChangeOnlyWithTheirOwnFields) {
  book::NamesBuffer person;
  person.LNAME = "Smith";
  person.MEMO.set_line(1, "E-mail: a@example.org");
  const GroupSums before = group_sums(person);
  person.CITY = "Springfield";
  const GroupSums after = group_sums(person);
  for (FieldGroup g : kFieldGroups)
    EXPECT_EQ(before[group_index(g)] != after[group_index(g)], g == FieldGroup::address)
        << static_cast<char>(g);
}

}  // namespace
}  // namespace kithly::exchange
