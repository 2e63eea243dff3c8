#include <gtest/gtest.h>

#include "base/code_page_437.h"
#include "base/dates.h"
#include "book/derived_fields.h"
#include "exchange/memo_text.h"
#include "exchange/names_csv.h"
#include "exchange/vcard_export.h"
#include "exchange/vcard_import.h"
#include "support/kept_cards.h"
#include "support/vcard_people.h"

namespace kithly::exchange {
namespace {

VcardPeople read(const std::string& text, bool note_changes = false) {
  TextConversion conversion{note_changes, {}};
  return read_vcard_people(text, conversion);
}

// The bar after each line makes line limits visible: two lines a and b give "a|b|", an empty memo
// gives an empty string.
std::string memo_text(const book::NamesBuffer& person) {
  std::string text;
  for (const std::string& line : memo_lines(person.MEMO)) text += base::cp437_to_utf8(line) + "|";
  return text;
}

// Day number 0 means no date and gives an empty string, matching the empty birthday in a case.
std::string date_of(std::int32_t day) {
  if (day == 0) return "";
  base::Date d = base::from_day_number(day);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
  return text;
}

// The fields a card fills, those that are not blank, as "LNAME=Smith|FNAME=Anne|".
std::string fields_of(const book::NamesBuffer& p) {
  std::string out;
  auto add = [&out](const char* name, const auto& field) {
    if (!field.blank()) out += std::string(name) + "=" + base::cp437_to_utf8(field.clip()) + "|";
  };
  add("LNAME", p.LNAME);
  add("FNAME", p.FNAME);
  add("MNAME", p.MNAME);
  add("ADDRESS", p.ADDRESS);
  add("ADDRESS2", p.ADDRESS2);
  add("CITY", p.CITY);
  add("STATE", p.STATE);
  add("ZIP", p.ZIP);
  add("H_PHONE", p.H_PHONE);
  add("W_PHONE", p.W_PHONE);
  add("PHONE_1", p.PHONE_1);
  add("PHONE_LABEL1", p.PHONE_LABEL1);
  add("PHONE_2", p.PHONE_2);
  add("PHONE_LABEL2", p.PHONE_LABEL2);
  add("CATEGORY", p.CATEGORY);
  add("COMPANY", p.COMPANY);
  if (p.BDAY != 0) out += "BDAY=" + date_of(p.BDAY) + "|";
  return out;
}

// Where each property of the card went, a letter each (FieldGroup).
std::string owners_of(const StoredCard& card) {
  std::string out;
  for (FieldGroup g : card.owners) out += static_cast<char>(g);
  return out;
}

std::string card(const std::string& version, const std::string& lines) {
  return "BEGIN:VCARD\r\nVERSION:" + version + "\r\n" + lines + "END:VCARD\r\n";
}

// Each case: one card, the fields it fills, its memo, and where each of its properties went.
struct Case {
  const char* name;
  std::string file;
  std::string fields;
  std::string memo;    // lines, each followed by |
  std::string owners;  // n name, a address, p phones, c company, k category, b birthday,
                       // m memo, - none
};

void expect_cases(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VcardPeople got = read(c.file);
    ASSERT_TRUE(got.errors.empty()) << got.errors[0];
    ASSERT_EQ(got.people.size(), 1u);
    EXPECT_EQ(fields_of(got.people[0]), c.fields);
    EXPECT_EQ(memo_text(got.people[0]), c.memo);
    EXPECT_EQ(owners_of(got.cards[0]), c.owners);
  }
}

TEST(VcardImport, CardsOfEveryVersionComeInAsTheFormWouldStoreThem) {
  expect_cases({
      {"3.0 with every field",
       card("3.0",
            "FN:Anne B. Smith\r\nN:Smith;Anne;B.;;\r\n"
            "ADR;TYPE=home:;Apt 2;1 Main St;Springfield;il;62701;USA\r\n"
            "TEL;TYPE=home,voice:202-555-0147\r\nTEL;TYPE=work:(202) 555-0100\r\n"
            "TEL;TYPE=cell:202.555.0111\r\nTEL;TYPE=fax:+1 202 555 0122\r\n"
            "EMAIL;TYPE=internet:anne@example.org\r\nORG:Acme\r\nCATEGORIES:friends\r\n"
            "BDAY:1970-02-28\r\nNOTE:Likes tea\r\n"),
       "LNAME=Smith|FNAME=Anne|MNAME=B|ADDRESS=1 Main St|ADDRESS2=Apt 2|CITY=Springfield|"
       "STATE=IL|ZIP=62701|H_PHONE=(202)555-0147|W_PHONE=(202)555-0100|PHONE_1=(202)555-0111|"
       "PHONE_LABEL1=Mobile|PHONE_2=(202)555-0122|PHONE_LABEL2=Fax|CATEGORY=FRIENDS|"
       "COMPANY=Acme|BDAY=1970-02-28|",
       "Country: USA|E-mail: anne@example.org|Likes tea|", "nnappppmckbm"},
      {"4.0 birthday without a year",
       "BEGIN:VCARD\nVERSION:4.0\nFN:Bob Jones\nN:Jones;Bob;;;\nBDAY:--0704\nEND:VCARD\n",
       "LNAME=Jones|FNAME=Bob|BDAY=1900-07-04|", "", "nnb"},
      {"3.0 birthday without a year, parameters in small letters",
       "begin:vcard\nversion:3.0\nfn:Bob Jones\nn:Jones;Bob;;;\nbday:--07-04\n"
       "tel;type=WORK;type=VOICE:2025550100\nend:vcard\n",
       "LNAME=Jones|FNAME=Bob|W_PHONE=(202)555-0100|BDAY=1900-07-04|", "", "nnbp"},
      {"Apple's year left out",
       card("3.0", "N:Jones;Bob;;;\r\nBDAY;X-APPLE-OMIT-YEAR=1604:1604-07-04\r\n"),
       "LNAME=Jones|FNAME=Bob|BDAY=1900-07-04|", "", "nb"},
      {"2.1 quoted-printable in Latin-1 with a soft line break",
       card("2.1",
            "N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;J=F6rg\r\n"
            "TEL;HOME;VOICE:202 555 0147\r\n"
            "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:Gr=C3=BC=C3=9Fe aus =\r\n"
            "K=C3=B6ln=0D=0Abis bald\r\n"),
       "LNAME=Müller|FNAME=Jörg|H_PHONE=(202)555-0147|", "Grüße aus Köln|bis bald|", "npm"},
      {"2.1 quoted-printable in Windows-1252",
       card("2.1",
            "N;CHARSET=windows-1252;ENCODING=QUOTED-PRINTABLE:Fran=E7ois;Ren=E9e\r\n"
            "NOTE;CHARSET=windows-1252;ENCODING=QUOTED-PRINTABLE:caf=E9 =83 =E0 la carte\r\n"),
       "LNAME=François|FNAME=Renée|", "café ƒ à la carte|", "nm"},
      {"2.1 folding keeps the blank at the fold",
       card("2.1", "N:Adams;Al\r\nNOTE:one long\r\n line\r\n"), "LNAME=Adams|FNAME=Al|",
       "one long line|", "nm"},
      {"folded lines of 4.0 lose the blank, a character cut by the fold",
       card("4.0", "FN:Zoë Adams\r\nN:Adams;Zo\xC3\r\n \xAB;;;\r\nNOTE:one long\r\n  line\r\n"),
       "LNAME=Adams|FNAME=Zoë|", "one long line|", "nnm"},
      {"escapes in structured and text values, \\N as a line break, blanks around a value",
       "BEGIN:VCARD\nVERSION:3.0\nN:O\\;Brien;Pat;;;\n"
       "ADR:;;12 High St\\, Flat 3\\N(rear);  Dover ;DE;19901;\n"
       "NOTE:a\\, b\\; c\\\\d\\ne\nEND:VCARD\n",
       "LNAME=O;Brien|FNAME=Pat|ADDRESS=12 High St, Flat 3|ADDRESS2=(rear)|CITY=Dover|STATE=DE|"
       "ZIP=19901|",
       "a, b; c\\d|e|", "nam"},
      {"phones out of the picture go to the memo",
       card("4.0",
            "N:Lee;Kim;;;\r\nTEL;TYPE=home:+44 20 7946 0019\r\n"
            "TEL;TYPE=work:202-555-0100 x12\r\nTEL;TYPE=cell:+1 202 555 0199\r\n"
            "TEL:202-555-0133\r\nTEL:202-555-0144\r\n"),
       "LNAME=Lee|FNAME=Kim|PHONE_1=(202)555-0199|PHONE_LABEL1=Mobile|PHONE_2=(202)555-0133|",
       "Home phone: +44 20 7946 0019|Work phone: 202-555-0100 x12|Phone: 202-555-0144|", "nmmppm"},
      {"a phone's label goes where its phone goes; Apple's own labels read as their word",
       card("3.0",
            "N:Lee;Kim;;;\r\nitem1.TEL:202-555-0133\r\nitem1.X-ABLabel:_$!<Mobile>!$_\r\n"
            "item2.TEL:+44 20 7946 0019\r\nitem2.X-ABLabel:Boat\r\n"),
       "LNAME=Lee|FNAME=Kim|PHONE_1=(202)555-0133|PHONE_LABEL1=Mobile|", "Boat: +44 20 7946 0019|",
       "nppmm"},
      {"what has no field becomes labelled memo lines",
       card("3.0",
            "FN:Dr. Ann Lee\r\nN:Lee;Ann;Marie;Dr.;\r\nNICKNAME:Annie\r\n"
            "URL:https://ann.example\r\nTITLE:Chemist\r\nORG:Acme;Research\r\n"
            "CATEGORIES:Work,Golf\r\nADR;TYPE=home:;;1 Main St;Springfield;IL;62701;\r\n"
            "ADR;TYPE=work:;;9 Lab Rd;Dover;DE;19901;USA\r\nANNIVERSARY:2001-06-09\r\n"
            "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQ\r\n"),
       "LNAME=Lee|FNAME=Ann|MNAME=M|ADDRESS=1 Main St|CITY=Springfield|STATE=IL|ZIP=62701|"
       "CATEGORY=WORK|COMPANY=Acme|",
       "Middle name: Marie|Prefix: Dr.|Department: Research|Categories: Golf|"
       "Nickname: Annie|Web: https://ann.example|Title: Chemist|"
       "Work address: 9 Lab Rd, Dover, DE, 19901, USA|Anniversary: 2001-06-09|",
       "nnmmmckamm-"},
      {"a card without N takes the name from FN; no VERSION reads as 2.1",
       "BEGIN:VCARD\nFN:Carla Díaz\nEND:VCARD\n", "LNAME=Díaz|FNAME=Carla|", "", "n"},
  });
}

// Each of these stopped a whole file once; each comes in now, and nothing of it is lost.
TEST(VcardImport, CardsOfRealExportsComeInWhole) {
  std::string emails;
  for (int i = 1; i <= 22; ++i) emails += "EMAIL:p" + std::to_string(i) + "@example.org\r\n";
  const std::string long_url = "https://example.org/" + std::string(80, 'a');
  expect_cases({
      {"embedded pictures and keys are kept with the card, unshown",
       card("3.0",
            "N:Adams;Al;;;\r\nPHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQ\r\n SkZJRg==\r\n"
            "KEY;ENCODING=b:MIIBIjAN\r\nUID:4f7a\r\nREV:2024-01-01T00:00:00Z\r\n"),
       "LNAME=Adams|FNAME=Al|", "", "n----"},
      {"a memo line over 76 characters is wrapped, a label with the start of its value",
       card("4.0", "N:Adams;Al;;;\r\nURL:" + long_url + "\r\nNOTE:" + std::string(70, 'x') +
                       " and the rest of it\r\n"),
       "LNAME=Adams|FNAME=Al|",
       "Web: https://example.org/" + std::string(51, 'a') + "|" + std::string(29, 'a') + "|" +
           std::string(70, 'x') + " and|the rest of it|",
       "nmm"},
      {"a memo of more than 20 lines: what does not fit is only kept with the card",
       card("3.0", "N:Adams;Al;;;\r\n" + emails + "NOTE:a note\r\n"), "LNAME=Adams|FNAME=Al|",
       [] {
         std::string memo;
         for (int i = 1; i <= 20; ++i) memo += "E-mail: p" + std::to_string(i) + "@example.org|";
         return memo;
       }(),
       "n" + std::string(20, 'm') + "---"},
      {"a tab in a note is blanks",
       card("3.0", "N:Adams;Al;;;\r\nNOTE:to\tthe next\\ncolumn\t|\r\n"), "LNAME=Adams|FNAME=Al|",
       "to      the next|column  ||", "nm"},
      {"line breaks inside an address part split it into lines",
       card("3.0", "N:Adams;Al;;;\r\nADR:;;Flat 3\\n12 High St;Dover;;CT16 1AA;UK\r\n"),
       "LNAME=Adams|FNAME=Al|ADDRESS=Flat 3|ADDRESS2=12 High St|CITY=Dover|ZIP=CT16 1AA|",
       "Country: UK|", "na"},
      {"street, extended address and post-office box fill the lines in order",
       card("3.0", "N:Adams;Al;;;\r\nADR:PO Box 7;Suite 5;1 Main St;Springfield;IL;62701;\r\n"),
       "LNAME=Adams|FNAME=Al|ADDRESS=1 Main St|ADDRESS2=Suite 5|CITY=Springfield|STATE=IL|"
       "ZIP=62701|",
       "Address: 1 Main St, Suite 5, PO Box 7, Springfield, IL, 62701|", "na"},
      {"a value longer than its field is cut, and whole in the memo",
       card("3.0",
            "N:Smith;Christopher;;;\r\nORG:Worldwide Consolidated Holdings\r\n"
            "ADR:;;1 Main St;Springfield;Illinois;62701;\r\n"),
       "LNAME=Smith|FNAME=Christophe|ADDRESS=1 Main St|CITY=Springfield|STATE=IL|ZIP=62701|"
       "COMPANY=Worldwide Consolidated Ho|",
       "First name: Christopher|Company: Worldwide Consolidated Holdings|"
       "Address: 1 Main St, Springfield, Illinois, 62701|",
       "nca"},
      {"both names too long: the person is still in the name list",
       card("3.0",
            "FN:Maximiliane Wolfeschlegelsteinhausen\r\n"
            "N:Wolfeschlegelsteinhausen;Maximiliane;;;\r\n"),
       "LNAME=Wolfeschlegelsteinha|FNAME=Maximilian|",
       "Last name: Wolfeschlegelsteinhausen|First name: Maximiliane|", "nn"},
      {"what programs write for themselves is kept unshown; a label goes with its address",
       card("3.0",
            "N:Adams;Al;;;\r\nX-EVOLUTION-FILE-AS:Adams\\, Al\r\nX-MOZILLA-HTML:FALSE\r\n"
            "item1.ADR:;;1 Main St;Springfield;IL;62701;USA\r\nitem1.X-ABADR:us\r\n"
            "LABEL:1 Main St\\nSpringfield IL 62701\r\nX-MS-OL-DESIGN:<card/>\r\n"),
       "LNAME=Adams|FNAME=Al|ADDRESS=1 Main St|CITY=Springfield|STATE=IL|ZIP=62701|",
       "Country: USA|", "n--aaa-"},
      {"the labels of Apple's items, Android's own kinds, other programs' names",
       card("3.0",
            "N:Adams;Al;;;\r\nitem1.X-ABRELATEDNAMES:Bo Adams\r\nitem1.X-ABLabel:_$!<Spouse>!$_\r\n"
            "item2.X-ABDATE:2012-08-25\r\nitem2.X-ABLabel:_$!<Anniversary>!$_\r\n"
            "X-ANDROID-CUSTOM:vnd.android.cursor.item/nickname;Ally;1;;;;;;;;;;;;;\r\n"
            "X-EVOLUTION-MANAGER:Cy Cole\r\nTZ:Europe/Madrid\r\n"),
       "LNAME=Adams|FNAME=Al|",
       "Spouse: Bo Adams|Anniversary: 2012-08-25|Nickname: Ally|Manager: Cy Cole|"
       "Time zone: Europe/Madrid|",
       "nmmmmmmm"},
      {"a birthday without a year on 29 February", card("4.0", "N:Adams;Al;;;\r\nBDAY:--0229\r\n"),
       "LNAME=Adams|FNAME=Al|", "Birthday: --02-29|", "nm"},
      {"the same in 3.0's form", card("3.0", "N:Adams;Al;;;\r\nBDAY:--02-29\r\n"),
       "LNAME=Adams|FNAME=Al|", "Birthday: --02-29|", "nm"},
      {"the same with Apple's year left out",
       card("3.0", "N:Adams;Al;;;\r\nBDAY;X-APPLE-OMIT-YEAR=1604:1604-02-29\r\n"),
       "LNAME=Adams|FNAME=Al|", "Birthday: --02-29|", "nm"},
      {"a second birthday", card("3.0", "N:Adams;Al;;;\r\nBDAY:1970-01-02\r\nBDAY:1971-01-02\r\n"),
       "LNAME=Adams|FNAME=Al|BDAY=1970-01-02|", "Birthday: 1971-01-02|", "nbm"},
  });
}

// The round trip must not grow: FN goes to the memo only when it says more than the names.
TEST(VcardImport, FullNameOnlyWhenItSaysMoreThanTheNames) {
  expect_cases({
      {"FN as the names give it, a first name left out",
       card("3.0", "FN:Knudson\r\nN:Knudson;;;;\r\n"), "LNAME=Knudson|", "", "nn"},
      {"FN with a whole middle name", card("3.0", "FN:Anne Beth Smith\r\nN:Smith;Anne;Beth;;\r\n"),
       "LNAME=Smith|FNAME=Anne|MNAME=B|", "Middle name: Beth|", "nn"},
      {"FN with the prefix and the middle name of N",
       card("3.0", "FN:Dr. Anne Beth Smith\r\nN:Smith;Anne;Beth;Dr.;\r\n"),
       "LNAME=Smith|FNAME=Anne|MNAME=B|", "Middle name: Beth|Prefix: Dr.|", "nn"},
      {"FN without the middle name, turned around",
       card("3.0", "FN:Smith, Anne\r\nN:Smith;Anne;Beth;;\r\n"), "LNAME=Smith|FNAME=Anne|MNAME=B|",
       "Middle name: Beth|", "nn"},
      {"FN that says more", card("3.0", "FN:Dr. Anne Smith\r\nN:Smith;Anne;;;\r\n"),
       "LNAME=Smith|FNAME=Anne|", "Full name: Dr. Anne Smith|", "nn"},
      {"FN with blanks around it", card("3.0", "FN:  Anne Smith \r\nN:Smith;Anne;;;\r\n"),
       "LNAME=Smith|FNAME=Anne|", "", "nn"},
      {"an empty N: no name from FN", card("3.0", "FN:Anne Smith\r\nN:;;;;\r\n"), "",
       "Full name: Anne Smith|", "nn"},
      {"FN is the company", card("3.0", "FN:Acme Inc\r\nORG:Acme Inc\r\n"), "COMPANY=Acme Inc|", "",
       "nc"},
      {"FN is the e-mail address", card("3.0", "FN:al@example.org\r\nEMAIL:al@example.org\r\n"), "",
       "E-mail: al@example.org|", "nm"},
      {"FN is the phone number",
       card("3.0", "FN:+1 202-555-0147\r\nTEL;TYPE=home:+1 202-555-0147\r\n"),
       "H_PHONE=(202)555-0147|", "", "np"},
  });
}

TEST(VcardImport, MemoLinesSayWhichPropertyTheyCameFromAndTheCardItsUid) {
  VcardPeople got = read(card("4.0",
                              "UID: urn:uuid:4f7a \r\nFN:Dr. Al Adams, PhD\r\nN:Adams;Al;;Dr.;\r\n"
                              "ORG:Acme;Research\r\nEMAIL:al@example.org\r\nNOTE:one\\ntwo\r\n"));
  ASSERT_EQ(got.cards.size(), 1u);
  const StoredCard& stored = got.cards[0];
  EXPECT_EQ(stored.uid, "urn:uuid:4f7a");
  EXPECT_EQ(stored.version, "4.0");
  ASSERT_EQ(stored.memo.size(), 6u);
  const std::pair<std::string, std::size_t> expected[] = {
      {"Full name: Dr. Al Adams, PhD", 1}, {"Prefix: Dr.", 2}, {"Department: Research", 3},
      {"E-mail: al@example.org", 4},       {"one", 5},         {"two", 5}};
  for (std::size_t i = 0; i < stored.memo.size(); ++i) {
    EXPECT_EQ(stored.memo[i].text, expected[i].first);
    EXPECT_EQ(stored.memo[i].from, expected[i].second);
  }
  EXPECT_EQ(owners_of(stored), "-nncmm");
  EXPECT_EQ(stored.seen, group_sums(got.people[0]));

  EXPECT_EQ(read(card("3.0", "N:Adams;Al;;;\r\nUID:  \r\n")).cards[0].uid, "");
}

TEST(VcardImport, TheDerivedFieldsAreWorkedOutAsTheFormDoes) {
  // The card has neither FN nor PAUSE, so the values below are built from other properties or
  // defaults.
  VcardPeople got = read(
      "BEGIN:VCARD\nVERSION:4.0\nN:Smith;Anne;Beth;;\nADR:;;1 Main St;Springfield;IL;62701;\n"
      "BDAY:19700228\nCATEGORIES:friends\nEND:VCARD\n");
  ASSERT_EQ(got.people.size(), 1u);
  const book::NamesBuffer& p = got.people[0];
  // Built from the stored initial with a period added: Anne, B for Beth, Smith.
  EXPECT_EQ(p.FULL_NAME.clip(), "Anne B. Smith");
  EXPECT_EQ(p.CSZ.clip(), "Springfield IL 62701");
  // MONTH, DAY and MO_NAME all follow from BDAY 19700228.
  EXPECT_EQ(p.MONTH.get(), 2);
  EXPECT_EQ(p.DAY.get(), 28);
  EXPECT_EQ(p.MO_NAME.clip(), "February");
  EXPECT_EQ(p.PAUSE.clip(), "1");
}

TEST(VcardImport, EveryCardOfAFileInFileOrder) {
  std::string file;
  // These names are not in alphabetical order, so a list sorted by last name would fail. The blank
  // line after each card must be passed over without an error.
  for (const char* last : {"Cole", "Adams", "Baker"})
    file += std::string("BEGIN:VCARD\r\nVERSION:3.0\r\nN:") + last + ";Al;;;\r\nEND:VCARD\r\n\r\n";
  VcardPeople got = read(file);
  ASSERT_EQ(got.people.size(), 3u);
  EXPECT_EQ(got.people[0].LNAME.clip(), "Cole");
  EXPECT_EQ(got.people[2].LNAME.clip(), "Baker");
}

TEST(VcardImport, TextInAnyScriptIsWrittenInTheCodePagesLettersAndCutBetweenCharacters) {
  const std::string file =
      card("4.0", "FN:Łukasz Wałęsa\r\nN:Wałęsa;Łukasz;;;\r\nNOTE:costs 5 €\r\n") +
      card("4.0", "N:Chatzikonstantinou€;王小明明;;;\r\nX-SPACE:\u200b\u200d\r\n");
  VcardPeople quiet = read(file);
  EXPECT_TRUE(quiet.notices.empty());
  VcardPeople got = read(file, true);
  ASSERT_TRUE(got.errors.empty()) << got.errors[0];
  ASSERT_EQ(got.people.size(), 2u);
  EXPECT_EQ(fields_of(got.people[0]), "LNAME=Walesa|FNAME=Lukasz|");
  EXPECT_EQ(memo_text(got.people[0]), "costs 5 EUR|");
  // The card keeps the text as it came.
  EXPECT_EQ(content_line(got.cards[0].properties[1]), "N:Wałęsa;Łukasz;;;");
  // A value is cut between the characters it came as, never inside one's letters; what
  // converts to nothing makes no memo line.
  EXPECT_EQ(fields_of(got.people[1]), "LNAME=Chatzikonstantinou|FNAME=Wang Xiao|");
  EXPECT_EQ(memo_text(got.people[1]),
            "Last name: ChatzikonstantinouEUR|First name: Wang Xiao Ming Ming|");
  EXPECT_EQ(owners_of(got.cards[1]), "n-");
  // Each change once a card.
  EXPECT_EQ(got.notices,
            (std::vector<std::string>{
                "card 1 (Łukasz Wałęsa), line 4, N: łę as le",
                "card 1 (Łukasz Wałęsa), line 4, N: Ł as L",
                "card 1 (Łukasz Wałęsa), line 5, NOTE: € as EUR",
                "card 2 (王小明明 Chatzikonstantinou€), line 9, N: € as EUR",
                "card 2 (王小明明 Chatzikonstantinou€), line 9, N: 王小明明 as Wang Xiao Ming Ming",
                "card 2 (王小明明 Chatzikonstantinou€), line 10, X-SPACE: \u200b\u200d as "}));
}

// A card as programs write it, imported, exported, imported into a new book and exported
// again: the two exports are the same bytes, and the person is the same.
TEST(VcardImport, ACardGoesRoundToTheSameBytes) {
  std::string emails;
  for (int i = 1; i <= 22; ++i) emails += "EMAIL:p" + std::to_string(i) + "@example.org\r\n";
  const std::string cards[] = {
      android_phone_card_text(),
      iphone_card_text(),
      card("3.0",
           "FN:Maximiliane Wolfeschlegelsteinhausen\r\n"
           "N:Wolfeschlegelsteinhausen;Maximiliane;Theresia;Dr.;\r\n"
           "ORG:Worldwide Consolidated Holdings;Research\r\n"
           "ADR:PO Box 7;Suite 5;1 Main St;Springfield;Illinois;62701;USA\r\n"
           "URL:https://example.org/" +
               std::string(80, 'a') + "\r\nNOTE:to\tthe end\r\n"),
      card("3.0", "N:Adams;Al;;;\r\n" + emails + "NOTE:a note\r\nBDAY:--02-29\r\n"),
      card("2.1",
           "N;CHARSET=windows-1252;ENCODING=QUOTED-PRINTABLE:Fran=E7ois;Ren=E9e\r\n"
           "LABEL;ENCODING=QUOTED-PRINTABLE:1 Main St=0D=0ASpringfield\r\n"
           "ADR:;;1 Main St;Springfield;;;\r\nX-MS-OL-DESIGN:<card/>\r\n"),
      card("4.0", "FN:Acme Inc\r\nORG:Acme Inc\r\nTEL;TYPE=work:+44 20 7946 0019\r\n"),
      card("4.0", "FN:王小明\r\nN:王;小明;;;\r\nNOTE:大学同学 🎓\r\n"),
  };
  for (const std::string& text : cards) {
    SCOPED_TRACE(text);
    std::string exported[2];
    book::NamesBuffer people[2];
    std::string card_text = text;
    for (int round = 0; round < 2; ++round) {
      VcardPeople got = read(card_text);
      ASSERT_EQ(got.cards.size(), 1u);
      StoredCard stored = got.cards[0];
      if (stored.uid.empty()) stored.uid = "kithly-1";
      std::string problem;
      std::optional<StoredCard> kept = parse_stored_card(stored_card_payload(stored), problem);
      ASSERT_TRUE(kept) << problem;
      people[round] = got.people[0];
      exported[round] = card_text = vcard_of(got.people[0], VcardVersion::v4_0, kept->uid, &*kept);
    }
    EXPECT_EQ(exported[1], exported[0]);
    EXPECT_EQ(names_csv_values(people[1]), names_csv_values(people[0]));
  }
}

// Covers the paths the export has to distinguish: a label with a vCard type (Mobile) and one
// without (Grandma's), separators inside ADDRESS and COMPANY, and memo lines of which the first
// three are labelled in the way import writes them and the fourth is free text.
book::NamesBuffer anne() {
  book::NamesBuffer p;
  p.FULL_NAME = "Anne B. Smith";
  p.FNAME = "Anne";
  p.MNAME = "B";
  p.LNAME = "Smith";
  p.ADDRESS = "1 Main St, Apt 2";
  p.CITY = "Springfield";
  p.STATE = "IL";
  p.ZIP = "62701";
  p.CSZ = "Springfield IL 62701";
  // The year 1900 marks a birthday whose year is not known.
  p.BDAY = base::to_day_number(1900, 2, 28);
  p.MONTH = 2;
  p.DAY = 28;
  p.MO_NAME = "February";
  p.H_PHONE = "(202)555-0147";
  p.PHONE_1 = "(202)555-0111";
  p.PHONE_LABEL1 = "Grandma's";
  p.PHONE_2 = "(202)555-0122";
  p.PHONE_LABEL2 = "Mobile";
  p.CATEGORY = "FRIENDS";
  p.COMPANY = "Acme; Sons";
  p.PAUSE = "1";
  p.MEMO.set_line(1, "E-mail: anne@example.org");
  p.MEMO.set_line(2, "Mobile: +44 7700 900123");
  p.MEMO.set_line(3, "Country: USA");
  p.MEMO.set_line(4, "Likes tea, not coffee");
  return p;
}

TEST(VcardExport, ThePersonAsACardOfEitherVersion) {
  EXPECT_EQ(vcard_of(anne(), VcardVersion::v4_0, "kithly-7", nullptr),
            "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:kithly-7\r\nFN:Anne B. Smith\r\n"
            "N:Smith;Anne;B;;\r\nADR;TYPE=home:;;1 Main St\\, Apt 2;Springfield;IL;62701;USA\r\n"
            "TEL;TYPE=home,voice:(202)555-0147\r\nitem1.TEL;TYPE=voice:(202)555-0111\r\n"
            "item1.X-ABLABEL:Grandma's\r\nTEL;TYPE=cell:(202)555-0122\r\n"
            "EMAIL;TYPE=internet:anne@example.org\r\nTEL;TYPE=cell:+44 7700 900123\r\n"
            "ORG:Acme\\; Sons\r\nCATEGORIES:FRIENDS\r\nBDAY:--0228\r\n"
            "NOTE:Likes tea\\, not coffee\r\nEND:VCARD\r\n");
  std::string three = vcard_of(anne(), VcardVersion::v3_0, "kithly-7", nullptr);
  EXPECT_NE(three.find("VERSION:3.0\r\n"), std::string::npos);
  EXPECT_NE(three.find("BDAY:--02-28\r\n"), std::string::npos);
  book::NamesBuffer known_year = anne();
  known_year.BDAY = base::to_day_number(1970, 2, 28);
  EXPECT_NE(vcard_of(known_year, VcardVersion::v4_0, "kithly-7", nullptr).find("BDAY:19700228\r\n"),
            std::string::npos);
  EXPECT_NE(
      vcard_of(known_year, VcardVersion::v3_0, "kithly-7", nullptr).find("BDAY:1970-02-28\r\n"),
      std::string::npos);
}

TEST(VcardExport, ACardReadBackIsThePersonAgain) {
  for (VcardVersion version : {VcardVersion::v3_0, VcardVersion::v4_0}) {
    VcardPeople got = read(vcard_of(anne(), version, "kithly-1", nullptr));
    ASSERT_TRUE(got.errors.empty()) << got.errors[0];
    ASSERT_EQ(got.people.size(), 1u);
    book::NamesBuffer expected = anne();
    // The labelled lines come first, in the order of the card's properties.
    expected.MEMO = book::Memo();
    expected.MEMO.set_line(1, "Country: USA");
    expected.MEMO.set_line(2, "E-mail: anne@example.org");
    expected.MEMO.set_line(3, "Mobile: +44 7700 900123");
    expected.MEMO.set_line(4, "Likes tea, not coffee");
    EXPECT_EQ(memo_text(got.people[0]), memo_text(expected));
    EXPECT_EQ(names_csv_values(got.people[0]), names_csv_values(expected));
  }
}

// A person without a first name, or without any name, comes back as they went, however
// often they go round.
TEST(VcardExport, TheRoundTripDoesNotGrow) {
  book::NamesBuffer knudson;
  knudson.LNAME = "Knudson";
  book::NamesBuffer company;
  company.COMPANY = "Acme";
  company.MEMO.set_line(1, "E-mail: info@acme.example");
  for (const book::NamesBuffer& start : {knudson, company}) {
    book::NamesBuffer person = start;
    book::derive_all_fields(person);
    for (VcardVersion version : {VcardVersion::v3_0, VcardVersion::v4_0}) {
      book::NamesBuffer again = person;
      for (int round = 0; round < 3; ++round) {
        VcardPeople got = read(vcard_of(again, version, "kithly-1", nullptr));
        ASSERT_EQ(got.people.size(), 1u);
        again = got.people[0];
      }
      EXPECT_EQ(names_csv_values(again), names_csv_values(person));
    }
  }
}

}  // namespace
}  // namespace kithly::exchange
