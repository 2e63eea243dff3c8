#include <gtest/gtest.h>

#include "base/cp437_text.h"
#include "base/dates.h"
#include "exchange/memo_text.h"
#include "exchange/names_csv.h"
#include "exchange/vcard_export.h"
#include "exchange/vcard_import.h"
#include "support/vcard_people.h"

namespace kithly::exchange {
namespace {

VcardPeople read(const std::string& text, bool note_changes = false) {
  TextConversion conversion{note_changes, {}};
  return read_vcard_people(text, conversion);
}

std::string memo_text(const book::NamesBuffer& person) {
  std::string text;
  for (const std::string& line : memo_lines(person.MEMO)) text += base::cp437_to_utf8(line) + "|";
  return text;
}

// Each case: one file and what the first person holds, field by field as exported.
struct Case {
  const char* name;
  std::string file;
  std::string last, first, middle, address, address2, city, state, zip;
  std::string home, work, phone1, label1, phone2, label2, category, company;
  std::string birthday;  // YYYY-MM-DD or empty
  std::string memo;      // lines, each followed by |
};

std::string date_of(std::int32_t day) {
  if (day == 0) return "";
  base::Date d = base::from_day_number(day);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
  return text;
}

TEST(VcardImport, CardsOfEveryVersionComeInAsTheFormWouldStoreThem) {
  const Case cases[] = {
      {"3.0 with every field",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anne B. Smith\r\nN:Smith;Anne;B.;;\r\n"
       "ADR;TYPE=home:;Apt 2;1 Main St;Springfield;il;62701;USA\r\n"
       "TEL;TYPE=home,voice:202-555-0147\r\nTEL;TYPE=work:(202) 555-0100\r\n"
       "TEL;TYPE=cell:202.555.0111\r\nTEL;TYPE=fax:+1 202 555 0122\r\n"
       "EMAIL;TYPE=internet:anne@example.org\r\nORG:Acme\r\nCATEGORIES:friends\r\n"
       "BDAY:1970-02-28\r\nNOTE:Likes tea\r\nEND:VCARD\r\n",
       "Smith",
       "Anne",
       "B",
       "1 Main St",
       "Apt 2",
       "Springfield",
       "IL",
       "62701",
       "(202)555-0147",
       "(202)555-0100",
       "(202)555-0111",
       "Mobile",
       "(202)555-0122",
       "Fax",
       "FRIENDS",
       "Acme",
       "1970-02-28",
       "Country: USA|E-mail: anne@example.org|Likes tea|"},
      {"4.0 birthday without a year",
       "BEGIN:VCARD\nVERSION:4.0\nFN:Bob Jones\nN:Jones;Bob;;;\nBDAY:--0704\nEND:VCARD\n",
       "Jones",
       "Bob",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "1900-07-04",
       ""},
      {"3.0 birthday without a year, parameters in small letters",
       "begin:vcard\nversion:3.0\nfn:Bob Jones\nn:Jones;Bob;;;\nbday:--07-04\n"
       "tel;type=WORK;type=VOICE:2025550100\nend:vcard\n",
       "Jones",
       "Bob",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "(202)555-0100",
       "",
       "",
       "",
       "",
       "",
       "",
       "1900-07-04",
       ""},
      {"Apple's year left out",
       "BEGIN:VCARD\nVERSION:3.0\nN:Jones;Bob;;;\nBDAY;X-APPLE-OMIT-YEAR=1604:1604-07-04\n"
       "END:VCARD\n",
       "Jones",
       "Bob",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "1900-07-04",
       ""},
      {"2.1 quoted-printable in Latin-1 with a soft line break",
       "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;J="
       "F6rg\r\n"
       "TEL;HOME;VOICE:202 555 0147\r\n"
       "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:Gr=C3=BC=C3=9Fe aus =\r\nK=C3=B6ln=0D=0Abis "
       "bald\r\n"
       "END:VCARD\r\n",
       "Müller",
       "Jörg",
       "",
       "",
       "",
       "",
       "",
       "",
       "(202)555-0147",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "Grüße aus Köln|bis bald|"},
      {"folded lines, a character cut by the fold",
       "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Zoë Adams\r\nN:Adams;Zo\xC3\r\n \xAB;;;\r\n"
       "NOTE:one long\r\n  line\r\nEND:VCARD\r\n",
       "Adams",
       "Zoë",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "one long line|"},
      {"escapes in structured and text values, blanks around a value",
       "BEGIN:VCARD\nVERSION:3.0\nN:O\\;Brien;Pat;;;\n"
       "ADR:;;12 High St\\, Flat 3\\n(rear);  Dover ;DE;19901;\n"
       "NOTE:a\\, b\\; c\\\\d\\ne\nEND:VCARD\n",
       "O;Brien",
       "Pat",
       "",
       "12 High St, Flat 3",
       "(rear)",
       "Dover",
       "DE",
       "19901",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "a, b; c\\d|e|"},
      {"phones out of the picture go to the memo",
       "BEGIN:VCARD\nVERSION:4.0\nN:Lee;Kim;;;\nTEL;TYPE=home:+44 20 7946 0019\n"
       "TEL;TYPE=work:202-555-0100 x12\nTEL;TYPE=cell:+1 202 555 0199\n"
       "TEL:202-555-0133\nTEL:202-555-0144\nEND:VCARD\n",
       "Lee",
       "Kim",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "(202)555-0199",
       "Mobile",
       "(202)555-0133",
       "",
       "",
       "",
       "",
       "Home phone: +44 20 7946 0019|Work phone: 202-555-0100 x12|Phone: 202-555-0144|"},
      {"what has no field becomes labelled memo lines",
       "BEGIN:VCARD\nVERSION:3.0\nFN:Dr. Ann Lee\nN:Lee;Ann;Marie;Dr.;\nNICKNAME:Annie\n"
       "URL:https://ann.example\nTITLE:Chemist\nORG:Acme;Research\nCATEGORIES:Work,Golf\n"
       "ADR;TYPE=home:;;1 Main St;Springfield;IL;62701;\n"
       "ADR;TYPE=work:;;9 Lab Rd;Dover;DE;19901;USA\nANNIVERSARY:2001-06-09\n"
       "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQ\nEND:VCARD\n",
       "Lee",
       "Ann",
       "M",
       "1 Main St",
       "",
       "Springfield",
       "IL",
       "62701",
       "",
       "",
       "",
       "",
       "",
       "",
       "WORK",
       "Acme",
       "",
       "Middle name: Marie|Prefix: Dr.|Full name: Dr. Ann Lee|Nickname: Annie|"
       "Web: https://ann.example|Title: Chemist|Department: Research|Categories: Golf|"
       "Address: 9 Lab Rd, Dover, DE, 19901, USA|Anniversary: 2001-06-09|"},
      {"a card without N takes the name from FN; no VERSION reads as 2.1",
       "BEGIN:VCARD\nFN:Carla Díaz\nEND:VCARD\n",
       "Díaz",
       "Carla",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VcardPeople got = read(c.file);
    ASSERT_TRUE(got.errors.empty()) << got.errors[0];
    ASSERT_EQ(got.people.size(), 1u);
    const book::NamesBuffer& p = got.people[0];
    auto text = [](const auto& field) { return base::cp437_to_utf8(field.clip()); };
    EXPECT_EQ(text(p.LNAME), c.last);
    EXPECT_EQ(text(p.FNAME), c.first);
    EXPECT_EQ(text(p.MNAME), c.middle);
    EXPECT_EQ(text(p.ADDRESS), c.address);
    EXPECT_EQ(text(p.ADDRESS2), c.address2);
    EXPECT_EQ(text(p.CITY), c.city);
    EXPECT_EQ(text(p.STATE), c.state);
    EXPECT_EQ(text(p.ZIP), c.zip);
    EXPECT_EQ(text(p.H_PHONE), c.home);
    EXPECT_EQ(text(p.W_PHONE), c.work);
    EXPECT_EQ(text(p.PHONE_1), c.phone1);
    EXPECT_EQ(text(p.PHONE_LABEL1), c.label1);
    EXPECT_EQ(text(p.PHONE_2), c.phone2);
    EXPECT_EQ(text(p.PHONE_LABEL2), c.label2);
    EXPECT_EQ(text(p.CATEGORY), c.category);
    EXPECT_EQ(text(p.COMPANY), c.company);
    EXPECT_EQ(date_of(p.BDAY), c.birthday);
    EXPECT_EQ(memo_text(p), c.memo);
  }
}

TEST(VcardImport, TheDerivedFieldsAreWorkedOutAsTheFormDoes) {
  VcardPeople got = read(
      "BEGIN:VCARD\nVERSION:4.0\nN:Smith;Anne;Beth;;\nADR:;;1 Main St;Springfield;IL;62701;\n"
      "BDAY:19700228\nCATEGORIES:friends\nEND:VCARD\n");
  ASSERT_EQ(got.people.size(), 1u);
  const book::NamesBuffer& p = got.people[0];
  EXPECT_EQ(p.FULL_NAME.clip(), "Anne B. Smith");
  EXPECT_EQ(p.CSZ.clip(), "Springfield IL 62701");
  EXPECT_EQ(p.MONTH.get(), 2);
  EXPECT_EQ(p.DAY.get(), 28);
  EXPECT_EQ(p.MO_NAME.clip(), "February");
  EXPECT_EQ(p.PAUSE.clip(), "1");
}

TEST(VcardImport, EveryCardOfAFileInFileOrder) {
  std::string file;
  for (const char* last : {"Cole", "Adams", "Baker"})
    file += std::string("BEGIN:VCARD\r\nVERSION:3.0\r\nN:") + last + ";Al;;;\r\nEND:VCARD\r\n\r\n";
  VcardPeople got = read(file);
  ASSERT_EQ(got.people.size(), 3u);
  EXPECT_EQ(got.people[0].LNAME.clip(), "Cole");
  EXPECT_EQ(got.people[2].LNAME.clip(), "Baker");
}

TEST(VcardImport, TextInAnyScriptIsStoredInTheCodePagesLettersEachChangeNotedWhenAsked) {
  const std::string file =
      "BEGIN:VCARD\nVERSION:4.0\nN:Adams;Al;;;\nEND:VCARD\n"
      "BEGIN:VCARD\nVERSION:4.0\nFN:Łukasz Wałęsa\nN:Wałęsa;Łukasz;;;\nNOTE:costs 5 €\nEND:VCARD\n";
  for (bool noted : {false, true}) {
    VcardPeople got = read(file, noted);
    ASSERT_TRUE(got.errors.empty()) << got.errors[0];
    ASSERT_EQ(got.people.size(), 2u);
    EXPECT_EQ(got.people[1].LNAME.clip(), "Walesa");
    EXPECT_EQ(got.people[1].FNAME.clip(), "Lukasz");
    EXPECT_EQ(memo_text(got.people[1]), "costs 5 EUR|");
    EXPECT_EQ(got.notices,
              (noted ? std::vector<std::string>{"card 2 (Łukasz Wałęsa), line 8, N: łę as le",
                                                "card 2 (Łukasz Wałęsa), line 8, N: Ł as L",
                                                "card 2 (Łukasz Wałęsa), line 9, NOTE: € as EUR"}
                     : std::vector<std::string>{}));
  }
  VcardPeople broken = read("BEGIN:VCARD\nVERSION:4.0\nN:Adams;Al;;;\nNOTE:caf\xC3\nEND:VCARD\n");
  EXPECT_EQ(broken.errors,
            std::vector<std::string>{"card 1 (Al Adams), line 4, NOTE: not valid UTF-8"});
}

TEST(VcardImport, AMemoOverTwentyLinesNamesTheCardAndPropertyAndNothingComesIn) {
  std::string note;
  for (int i = 0; i < 19; ++i) note += "line\\n";
  VcardPeople got = read(
      "BEGIN:VCARD\nVERSION:3.0\nN:Adams;Al;;;\nEND:VCARD\n"
      "BEGIN:VCARD\nVERSION:3.0\nN:Baker;Bo;;;\nEMAIL:bo@example.org\n"
      "EMAIL:b@example.org\nNOTE:" +
      note + "\nEND:VCARD\n");
  EXPECT_TRUE(got.people.empty());
  EXPECT_EQ(got.errors,
            std::vector<std::string>{"card 2 (Bo Baker), line 10, NOTE: the memo would have more "
                                     "than 20 lines"});
}

TEST(VcardImport, BrokenFilesAreErrorsWithTheirLines) {
  EXPECT_EQ(read("BEGIN:VCARD\nVERSION:3.0\nN:Adams;Al;;;\n").errors,
            std::vector<std::string>{"line 1: the card has no END:VCARD"});
  EXPECT_EQ(read("BEGIN:VCARD\nVERSION:5.0\nEND:VCARD\n").errors,
            std::vector<std::string>{"line 1: the card's VERSION 5.0 is not 2.1, 3.0 or 4.0"});
  EXPECT_EQ(read("N:Adams\n").errors,
            std::vector<std::string>{"line 1: outside a card (BEGIN:VCARD ... END:VCARD)"});
  EXPECT_EQ(read("BEGIN:VCARD\nVERSION:2.1\nN;CHARSET=KOI8-R:x\nEND:VCARD\n").errors,
            std::vector<std::string>{"line 3: N: the character set KOI8-R cannot be read"});
}

TEST(VcardImport, AnEmbeddedPictureIsNotKeptAndSaysSo) {
  VcardPeople got = read(
      "BEGIN:VCARD\nVERSION:4.0\nN:Adams;Al;;;\n"
      "PHOTO:data:image/jpeg;base64,/9j/4AAQ\nEND:VCARD\n");
  ASSERT_EQ(got.people.size(), 1u);
  EXPECT_EQ(got.notices, std::vector<std::string>{
                             "card 1 (Al Adams), line 4, PHOTO: embedded data is not kept"});
}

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

}  // namespace
}  // namespace kithly::exchange
