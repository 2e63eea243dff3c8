#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/code_page_437.h"
#include "book/derived_fields.h"
#include "exchange/memo_text.h"
#include "exchange/stored_card.h"
#include "exchange/vcard_export.h"
#include "support/kept_cards.h"
#include "support/person.h"

namespace kithly::exchange {
namespace {

std::string cp437(std::string_view utf8) {
  return base::utf8_to_cp437(utf8).value_or("?");
}

// The exports of the kept people as the import left them.
const std::string kAndroidExport =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:kithly-1\r\nN:Müller;Anna;;;\r\nFN:Anna Müller\r\n"
    "TEL;TYPE=CELL:202-555-0147\r\nTEL;TYPE=HOME:202-555-0100\r\n"
    "EMAIL;TYPE=HOME:anna@example.de\r\n"
    "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAgGBgcGBQgHBwcJCQgKDBQNDAsL\r\n"
    "X-PHONETIC-FIRST-NAME:Anna\r\nNOTE:Grüße\\naus Köln\r\n"
    "X-ANDROID-CUSTOM:vnd.android.cursor.item/nickname;Anni;1;;;;;;;;;;;;;\r\nEND:VCARD\r\n";
const std::string kIphoneExport =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:kithly-2\r\nPRODID:-//Apple Inc.//iPhone OS 17.2//EN\r\n"
    "N:Knudson;;;;\r\nFN:Knudson\r\nORG:Knudson Boats;Sales;\r\n"
    "item2.TEL;TYPE=pref:(202) 555-0111\r\nitem2.X-ABLABEL:Boat\r\n"
    "TEL;TYPE=CELL;TYPE=VOICE:+44 7700 900123\r\nEMAIL;TYPE=INTERNET;TYPE=HOME:k@example.org\r\n"
    "item1.ADR;TYPE=HOME;TYPE=pref:;;1 Harbour Rd;Portland;ME;04101;United States\r\n"
    "item1.X-ABADR:us\r\nADR;TYPE=WORK:;;9 Dock St;Bath;ME;04530;\r\n"
    "NOTE:Met at the boat show in 2019. Keeps a sailing dinghy at the marina and a canoe at "
    "the lake cabin\\; call before noon.\\nPrefers texts.\r\n"
    "CATEGORIES:sailing\r\nX-SOCIALPROFILE;TYPE=twitter:https://twitter.com/knudson\r\n"
    "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQAAAQABAAD/2wBD\r\n"
    "X-ABUID:5E4C2D1A-1111-2222-3333-444455556666:ABPerson\r\nEND:VCARD\r\n";

// A line of a card and the lines that take its place; the lines for END:VCARD come before it.
struct Change {
  std::string line;
  std::vector<std::string> into;
};

std::string changed(const std::string& card, const std::vector<Change>& changes) {
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = card.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(card.substr(at, end - at));
  for (const Change& change : changes) {
    auto found = std::find(lines.begin(), lines.end(), change.line);
    if (found == lines.end()) {
      ADD_FAILURE() << "no line " << change.line;
      continue;
    }
    if (change.line != "END:VCARD") found = lines.erase(found);
    lines.insert(found, change.into.begin(), change.into.end());
  }
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

using Edit = std::function<void(book::NamesBuffer&)>;

Edit memo_line_replaced(std::string old_line, std::string new_line) {
  return [=](book::NamesBuffer& person) {
    std::vector<std::string> lines = memo_lines(person.MEMO);
    auto found = std::find(lines.begin(), lines.end(), cp437(old_line));
    ASSERT_NE(found, lines.end()) << old_line;
    if (new_line.empty())
      lines.erase(found);
    else
      *found = cp437(new_line);
    set_memo_lines(person.MEMO, lines);
  };
}

Edit memo_line_added(std::string line) {
  return [=](book::NamesBuffer& person) {
    std::vector<std::string> lines = memo_lines(person.MEMO);
    lines.push_back(cp437(line));
    set_memo_lines(person.MEMO, lines);
  };
}

Edit first_name(std::string name) {
  return [=](book::NamesBuffer& person) {
    person.FNAME = name;
    book::derive_full_name(person);
  };
}

struct Case {
  const char* name;
  KeptPerson (*kept)();
  Edit edit;                    // made in KITHLY after the import; none for no edit
  std::vector<Change> changes;  // to the card of the person as the import left them
};

std::vector<Case> cases() {
  return {
      {"android phone, no edit", android_phone_card, nullptr, {}},
      {"android phone, a new first name",
       android_phone_card,
       first_name("Annie"),
       {{"N:Müller;Anna;;;", {"FN:Annie Müller", "N:Müller;Annie;;;"}}, {"FN:Anna Müller", {}}}},
      {"android phone, a phone changed",
       android_phone_card,
       [](book::NamesBuffer& p) { p.PHONE_1 = "(202)555-0199"; },
       {{"TEL;TYPE=CELL:202-555-0147",
         {"TEL;TYPE=home,voice:(202)555-0100", "TEL;TYPE=cell:(202)555-0199"}},
        {"TEL;TYPE=HOME:202-555-0100", {}}}},
      {"android phone, a memo line added",
       android_phone_card,
       memo_line_added("Call after 6"),
       {{"END:VCARD", {"NOTE:Call after 6"}}}},
      {"android phone, the e-mail line removed",
       android_phone_card,
       memo_line_replaced("E-mail: anna@example.de", ""),
       {{"EMAIL;TYPE=HOME:anna@example.de", {}}}},
      {"android phone, a note line changed",
       android_phone_card,
       memo_line_replaced("aus Köln", "aus Bonn"),
       {{"NOTE:Grüße\\naus Köln", {}}, {"END:VCARD", {"NOTE:Grüße\\naus Bonn"}}}},
      {"android phone, a company added where the card had none",
       android_phone_card,
       [](book::NamesBuffer& p) { p.COMPANY = "Siemens"; },
       {{"END:VCARD", {"ORG:Siemens"}}}},

      {"iphone, no edit", iphone_card, nullptr, {}},
      {"iphone, a new first name",
       iphone_card,
       first_name("Karl"),
       {{"N:Knudson;;;;", {"FN:Karl Knudson", "N:Knudson;Karl;;;"}}, {"FN:Knudson", {}}}},
      {"iphone, a phone changed: its label takes a group no kept property has",
       iphone_card,
       [](book::NamesBuffer& p) { p.PHONE_1 = "(202)555-0112"; },
       {{"item2.TEL;TYPE=pref:(202) 555-0111",
         {"item2.TEL;TYPE=voice:(202)555-0112", "item2.X-ABLABEL:Boat"}},
        {"item2.X-ABLABEL:Boat", {}}}},
      {"iphone, a memo line added",
       iphone_card,
       memo_line_added("Owes me a beer"),
       {{"END:VCARD", {"NOTE:Owes me a beer"}}}},
      {"iphone, the e-mail line removed",
       iphone_card,
       memo_line_replaced("E-mail: k@example.org", ""),
       {{"EMAIL;TYPE=INTERNET;TYPE=HOME:k@example.org", {}}}},
      {"iphone, a note line changed: the note's other lines are written with it",
       iphone_card,
       memo_line_replaced("Prefers texts.", "Prefers calls."),
       {{"NOTE:Met at the boat show in 2019. Keeps a sailing dinghy at the marina and a canoe at "
         "the lake cabin\\; call before noon.\\nPrefers texts.",
         {}},
        {"END:VCARD",
         {"NOTE:Met at the boat show in 2019. Keeps a sailing dinghy at the marina and "
          "a\\ncanoe at the lake cabin\\; call before noon.\\nPrefers calls."}}}},
      {"iphone, the category cleared",
       iphone_card,
       [](book::NamesBuffer& p) { p.CATEGORY = ""; },
       {{"CATEGORIES:sailing", {}}}},
      {"iphone, the city changed: the country stays in the address",
       iphone_card,
       [](book::NamesBuffer& p) { p.CITY = "Bath"; },
       {{"item1.ADR;TYPE=HOME;TYPE=pref:;;1 Harbour Rd;Portland;ME;04101;United States",
         {"ADR;TYPE=home:;;1 Harbour Rd;Bath;ME;04101;United States"}}}},

      {"KITHLY's card, no edit", kithly_card, nullptr, {}},
      {"KITHLY's card, a new first name",
       kithly_card,
       first_name("Ann"),
       {{"FN:Anne B. Smith", {"FN:Ann B. Smith", "N:Smith;Ann;B;;"}}, {"N:Smith;Anne;B;;", {}}}},
      {"KITHLY's card, a phone changed",
       kithly_card,
       [](book::NamesBuffer& p) { p.H_PHONE = "(202)555-0148"; },
       {{"TEL;TYPE=home,voice:(202)555-0147", {"TEL;TYPE=home,voice:(202)555-0148"}}}},
      {"KITHLY's card, a memo line added",
       kithly_card,
       memo_line_added("Call after 6"),
       {{"END:VCARD", {"NOTE:Call after 6"}}}},
      {"KITHLY's card, the e-mail line removed",
       kithly_card,
       memo_line_replaced("E-mail: anne@example.org", ""),
       {{"EMAIL;TYPE=internet:anne@example.org", {}}}},
      {"KITHLY's card, a note line changed",
       kithly_card,
       memo_line_replaced("Likes tea, not coffee", "Likes coffee"),
       {{"NOTE:Likes tea\\, not coffee", {"NOTE:Likes coffee"}}}},
      {"KITHLY's card, the category cleared",
       kithly_card,
       [](book::NamesBuffer& p) { p.CATEGORY = ""; },
       {{"CATEGORIES:FRIENDS", {}}}},
  };
}

std::string unchanged_export(KeptPerson (*kept)()) {
  if (kept == android_phone_card) return kAndroidExport;
  if (kept == iphone_card) return kIphoneExport;
  return kithly_card_text();
}

// Whatever version is asked for, a stored card keeps its own.
TEST(VcardOverlay, TheStoredCardWithTheFieldsChangedInKithlyLaidOverIt) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    KeptPerson kept = c.kept();
    if (c.edit) c.edit(kept.person);
    EXPECT_EQ(vcard_of(kept.person, VcardVersion::v4_0, kept.card.uid, &kept.card),
              changed(unchanged_export(c.kept), c.changes));
  }
}

// Export, import into a new folder, export again: the same bytes.
TEST(VcardOverlay, TheCardReadBackAndExportedAgainIsTheSameCard) {
  std::vector<std::pair<std::string, std::string>> exports;  // what, card
  for (const Case& c : cases()) {
    KeptPerson kept = c.kept();
    if (c.edit) c.edit(kept.person);
    exports.emplace_back(c.name,
                         vcard_of(kept.person, VcardVersion::v4_0, kept.card.uid, &kept.card));
  }
  const testing::Person made[] = {
      {.fname = "Anne",
       .mname = "B",
       .lname = "Smith",
       .address = "1 Main St",
       .city = "Springfield",
       .phone_1 = "(202)555-0111",
       .phone_label1 = "Grandma's",
       .phone_2 = "(202)555-0122",
       .phone_label2 = "Mobile",
       .company = "Acme; Sons",
       .memo = {{1, "E-mail: anne@example.org"},
                {2, "Mobile: +44 7700 900123"},
                {3, "Country: USA"},
                {4, "Likes tea, not coffee"}}},
      {.lname = "Knudson", .bday = {1900, 7, 4}},
      {.company = "Acme"},
  };
  for (const testing::Person& person : made)
    for (VcardVersion version : {VcardVersion::v3_0, VcardVersion::v4_0})
      exports.emplace_back("made in KITHLY",
                           vcard_of(testing::names_record(person), version, "kithly-5", nullptr));
  for (const auto& [what, card] : exports) {
    SCOPED_TRACE(what);
    KeptPerson again = as_imported(card, "kithly-9");
    EXPECT_EQ(vcard_of(again.person, VcardVersion::v4_0, again.card.uid, &again.card), card);
  }
}

TEST(VcardOverlay, APersonWithoutACardIsNamedByTheFirstThingTheyHave) {
  const struct {
    testing::Person person;
    const char* name_lines;
  } cases[] = {
      {{.lname = "Knudson"}, "FN:Knudson\r\nN:Knudson;;;;\r\n"},
      {{.fname = "Anne"}, "FN:Anne\r\nN:;Anne;;;\r\n"},
      {{.w_phone = "(202)555-0100", .company = "Acme"}, "FN:Acme\r\nN:;;;;\r\n"},
      {{.memo = {{1, "Likes tea"}, {2, "E-mail: k@example.org"}}},
       "FN:k@example.org\r\nN:;;;;\r\n"},
      {{.w_phone = "(202)555-0100", .memo = {{1, "Mobile: +44 7700 900123"}}},
       "FN:(202)555-0100\r\nN:;;;;\r\n"},
      {{.memo = {{1, "Likes tea"}, {2, "Mobile: +44 7700 900123"}}},
       "FN:+44 7700 900123\r\nN:;;;;\r\n"},
      {{.memo = {{2, "  Met at the fair; twice"}}}, "FN:Met at the fair\\; twice\r\nN:;;;;\r\n"},
      {{.city = "Springfield"}, "FN:kithly-5\r\nN:;;;;\r\n"},
  };
  for (const auto& c : cases) {
    std::string card =
        vcard_of(testing::names_record(c.person), VcardVersion::v4_0, "kithly-5", nullptr);
    EXPECT_TRUE(card.starts_with(std::string("BEGIN:VCARD\r\nVERSION:4.0\r\nUID:kithly-5\r\n") +
                                 c.name_lines))
        << card;
  }
}

TEST(VcardOverlay, ACardWithoutAnFnGetsOneAndKithlysOwnLinesAreNeverWritten) {
  KeptPerson kept = kept_person(
      "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Ortiz;Dana\r\nX-KITHLY-MEMO:x\r\nTEL;WORK:202-555-0161\r\n"
      "END:VCARD\r\n",
      {.fname = "Dana", .lname = "Ortiz", .w_phone = "(202)555-0161"}, "n-p", {}, "kithly-3");
  EXPECT_EQ(vcard_of(kept.person, VcardVersion::v4_0, kept.card.uid, &kept.card),
            "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:kithly-3\r\nFN:Dana Ortiz\r\nN:Ortiz;Dana\r\n"
            "TEL;TYPE=WORK:202-555-0161\r\nEND:VCARD\r\n");
}

TEST(VcardOverlay, TheCardStoresPayloadGivesTheCardAndOneThatCannotBeReadIsSaid) {
  const KeptPerson kept = kithly_card();
  StoredCard old_version = kept.card;
  old_version.version = "2.1";
  const std::string fields_alone = vcard_of(kept.person, VcardVersion::v3_0, "kithly-7", nullptr);
  const struct {
    const char* what;
    std::optional<std::string> payload;
    std::string card, problem;
  } cases[] = {
      {"no payload", std::nullopt, fields_alone, ""},
      {"a person made in KITHLY", "UID:kithly-7\r\n", fields_alone, ""},
      {"a card kept", stored_card_payload(kept.card), kithly_card_text(), ""},
      {"a card that does not say where its properties went",
       "UID:kithly-7\r\nBEGIN:VCARD\r\nVERSION:4.0\r\nFN:A\r\nEND:VCARD\r\n", fields_alone,
       "record 4 (Anne B. Smith): the card store's card does not say where its properties went"},
      {"a card of a version the export does not write", stored_card_payload(old_version),
       fields_alone,
       "record 4 (Anne B. Smith): the card store's card is of version 2.1, not 3.0 or 4.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExportedCard got = exported_card(kept.person, 4, VcardVersion::v3_0, {"kithly-7", c.payload});
    EXPECT_EQ(got.text, c.card);
    EXPECT_EQ(got.problem, c.problem);
  }
}

}  // namespace
}  // namespace kithly::exchange
