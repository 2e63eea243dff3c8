// The CSV exports of other address books: told by their header rows, each row made the card
// it stands for, and the people that card makes.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/code_page_437.h"
#include "exchange/abook_csv.h"
#include "exchange/contact_csv_card.h"
#include "exchange/contact_csv_dates.h"
#include "exchange/contact_csv_formats.h"
#include "exchange/contact_csv_import.h"
#include "exchange/contact_csv_mapping.h"
#include "exchange/csv.h"
#include "exchange/memo_text.h"
#include "exchange/names_csv.h"
#include "exchange/stored_card.h"
#include "exchange/text_source.h"

namespace kithly::exchange {
namespace {

using Lines = std::vector<std::string>;

std::string sample(const std::string& name) {
  std::ifstream in(std::string(KITHLY_SOURCE_DIR) + "/tests/exchange/csv_formats/" + name,
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_FALSE(text.str().empty()) << name;
  return text.str();
}

struct Read {
  std::vector<book::NamesBuffer> people;
  std::vector<std::size_t> lines;  // of each person's row
  Lines errors;
  std::string left_out;  // the text of the rows left out
};

Read read_export(const std::string& text, ContactCsvFormat format) {
  Read read;
  TextInMemory source(text);
  TextConversion conversion{false, {}};
  read_contact_csv_people(
      source, format, conversion,
      {.person =
           [&](const book::NamesBuffer& person, const StoredCard&, std::size_t line) {
             read.people.push_back(person);
             read.lines.push_back(line);
           },
       .notice = [](const std::string&) {},
       .row_error = [&](const std::string& e) { read.errors.push_back(e); },
       .left_out_text = [&](std::string_view text) { read.left_out += text; }});
  return read;
}

// The record's fields as KITHLY's own CSV writes them, without the memo.
std::string fields_of(const book::NamesBuffer& person) {
  std::vector<std::string> values = names_csv_values(person);
  values.pop_back();
  std::string row = csv_row(values);
  return row.substr(0, row.size() - 2);
}

Lines memo_of(const book::NamesBuffer& person) {
  Lines lines;
  for (const std::string& line : memo_lines(person.MEMO))
    lines.push_back(base::cp437_to_utf8(line));
  return lines;
}

// Whether `part` is in `all` in its order, other lines between them allowed.
bool in_order(const Lines& part, const Lines& all) {
  std::size_t at = 0;
  for (const std::string& line : all)
    if (at < part.size() && line == part[at]) ++at;
  return at == part.size();
}

std::string header_of(const std::string& text) {
  CsvReader reader(text);
  CsvRow row;
  return reader.next(row) == CsvReader::Result::row ? row.fields[0] : "";
}

TEST(ContactCsv, EachExportIsToldByItsHeaderRow) {
  const std::pair<const char*, std::optional<ContactCsvFormat>> files[] = {
      {"google.csv", ContactCsvFormat::google},
      {"google_older.csv", ContactCsvFormat::google_older},
      {"outlook.csv", ContactCsvFormat::outlook},
      {"outlook_live.csv", ContactCsvFormat::outlook},
      {"google_outlook.csv", ContactCsvFormat::outlook},
      {"thunderbird.csv", ContactCsvFormat::thunderbird},
      {"abook.csv", std::nullopt},  // no header row: only --from abook says what it is
  };
  for (const auto& [file, format] : files) {
    SCOPED_TRACE(file);
    EXPECT_EQ(contact_csv_format_of(sample(file)), format) << header_of(sample(file));
  }
  std::string own = csv_row(names_csv_header());
  const std::pair<std::string, std::optional<ContactCsvFormat>> headers[] = {
      {own, std::nullopt},
      {"Name,E-mail,Phone\r\n", std::nullopt},
      {"LNAME,First Name,Last Name\n", std::nullopt},
      {" first name ,LAST NAME,labels\n", ContactCsvFormat::google},
      {"First Name,Last Name,E-mail Address,Labels\n", ContactCsvFormat::google},
      {"\xEF\xBB\xBF"
       "First Name,Last Name,E-mail Address\n",
       ContactCsvFormat::outlook},
  };
  for (const auto& [text, format] : headers) EXPECT_EQ(contact_csv_format_of(text), format) << text;
}

// Each sample export: how many people came in and how many rows were left out, and some of
// its people field by field, with the memo lines that must be there, in their order.
TEST(ContactCsv, TheSampleExportsComeInWithNamesPhonesAndEmailsInPlace) {
  struct Counts {
    const char* file;
    ContactCsvFormat format;
    std::size_t people;
    Lines errors;
  };
  const Counts counts[] = {
      {"google.csv", ContactCsvFormat::google, 3, {}},
      {"google_older.csv", ContactCsvFormat::google_older, 2, {}},
      {"outlook.csv", ContactCsvFormat::outlook, 2, {}},
      {"outlook_live.csv", ContactCsvFormat::outlook, 2, {}},
      {"google_outlook.csv",
       ContactCsvFormat::outlook,
       2,
       {"line 3: the row gives no name, company or phone number"}},
      {"thunderbird.csv", ContactCsvFormat::thunderbird, 2, {}},
      {"abook.csv", ContactCsvFormat::abook, 3, {}},
  };
  for (const Counts& c : counts) {
    SCOPED_TRACE(c.file);
    Read read = read_export(sample(c.file), c.format);
    EXPECT_EQ(read.people.size(), c.people);
    EXPECT_EQ(read.errors, c.errors);
  }

  struct Person {
    const char* file;
    ContactCsvFormat format;
    std::size_t index;   // in file order
    std::string fields;  // FULL_NAME to PAUSE
    Lines memo;
    Lines never;  // what no memo line may hold: what the export writes for nothing
  };
  const Person people[] = {
      {"google.csv",
       ContactCsvFormat::google,
       0,
       "Marie A. Curtis,Marie,A,Curtis,12 Elm St,Apt 3,Springfield,IL,62701,Springfield IL 62701,"
       "1970-02-28,2,February,28,,(202)555-0100,(202)555-0147,Mobile,(202)555-0148,Mobile,"
       "BOOK CLUB,Lakeside Press,1",
       {"Middle name: Ann", "Prefix: Dr.", "Department: Books", "Country: USA",
        "Categories: starred", "Nickname: Mimi", "Title: Editor", "Fax: 202 555 0122",
        "Grandma's: +44 20 7946 0019", "E-mail: marie@example.org",
        "E-mail: mcurtis@lakeside.example.com", "Web: https://example.org/marie",
        "Met at the fair, 2019.", "Likes tea."},
       {"myContacts"}},
      {"google.csv",
       ContactCsvFormat::google,
       1,
       ",,,,,,,,,,,0,0,0,,(202)555-0190,,,,,,Flour & Co,",
       {"E-mail: orders@flour.example.com"},
       {"Full name"}},
      {"google.csv",
       ContactCsvFormat::google,
       2,
       "Zoë Müller,Zoë,,Müller,,,,,,,1900-12-09,12,December,9,,,,,,,FAMILY,,1",
       {"Mobile: +49 30 5550 1234", "E-mail: zoe@example.net"},
       {}},
      {"google_older.csv",
       ContactCsvFormat::google_older,
       0,
       "Bob Jones,Bob,,Jones,742 Evergreen Terrace,,Springfield,OR,97403,Springfield OR 97403,"
       "1965-07-04,7,July,4,,(202)555-0111,(202)555-0112,Mobile,,,FRIENDS,Jones & Sons,1",
       {"Title: Owner", "E-mail: bob@jones.example.com", "E-mail: bobby@example.net",
        "Web: http://jones.example.com", "IM: skype:bob.jones", "Owes me a book"},
       {"My Contacts", "Evergreen Terrace"}},
      {"google_older.csv",
       ContactCsvFormat::google_older,
       1,
       "Ann O'Neil,Ann,,O'Neil,,,,,,,1900-03-15,3,March,15,(202)555-0133,,,,,,,,",
       {"Prefix: Mrs.", "E-mail: ann@example.org", "She said \"hi\", then left"},
       {}},
      {"outlook.csv",
       ContactCsvFormat::outlook,
       0,
       "Carl Nguyen,Carl,,Nguyen,1 Main St,Suite 5,Springfield,IL,62701,Springfield IL 62701,"
       "1980-04-23,4,April,23,,(202)555-0100,(202)555-0199,Mobile,,,CLIENTS,Acme,1",
       {"Prefix: Mr.", "Department: Sales", "Country: United States of America", "Categories: Golf",
        "Title: Manager", "E-mail: carl@acme.example.com", "Web: https://acme.example.com",
        "Prefers mornings."},
       {"0/0/00", "SMTP", "Unspecified", "Normal", "False", "(carl@acme.example.com)"}},
      {"outlook.csv",
       ContactCsvFormat::outlook,
       1,
       ",,,,,,,,,,,0,0,0,,(202)555-0177,,,,,CLIENTS,Springfield Dental,1",
       {},
       {"0/0/00"}},
      {"outlook_live.csv",
       ContactCsvFormat::outlook,
       0,
       "Dana Scully,Dana,,Scully,3170 W 53 Rd,,Annapolis,MD,21401,Annapolis MD 21401,1964-02-23,2,"
       "February,23,(202)555-0166,,,,,,,,",
       {"Nickname: Starbuck", "E-mail: dana@example.org", "Owns a dog"},
       {}},
      {"google_outlook.csv",
       ContactCsvFormat::outlook,
       0,
       "Jane Doe,Jane,,Doe,,,,,,,,0,0,0,,,(202)555-0150,Mobile,,,STARRED,,1",
       {},
       {"myContacts"}},
      {"google_outlook.csv",
       ContactCsvFormat::outlook,
       1,
       "",
       {"Country: Norway", "Mobile: +47 111 11 111", "E-mail: kari@example.no"},
       {"myContacts", "Industrigata 50B"}},
      {"thunderbird.csv",
       ContactCsvFormat::thunderbird,
       0,
       "Erin Walsh,Erin,,Walsh,12 Oak Ave,Unit 4,Portland,OR,97201,Portland OR 97201,1988-09-23,9,"
       "September,23,(202)555-0121,(202)555-0120,(202)555-0122,Mobile,,,,Widgets Inc,",
       {"Department: R&D", "Country: USA", "Nickname: Ern", "Title: Engineer",
        "E-mail: erin@example.org", "E-mail: erin.w@widgets.example.com",
        "Web: https://widgets.example.com", "Line one", "Line two"},
       {}},
      {"abook.csv",
       ContactCsvFormat::abook,
       0,
       "Grace Hopper,Grace,,Hopper,,,,,,,,0,0,0,(202)555-0181,,,,,,,,",
       {"Nickname: Amazing Grace", "E-mail: grace@example.org", "E-mail: ghopper@navy.example.mil",
        "Found the first \"bug\", 1947"},
       {}},
      {"abook.csv",
       ContactCsvFormat::abook,
       1,
       "Alan Turing,Alan,,Turing,,,,,,,,0,0,0,,,,,,,,,",
       {"Home phone: +44 20 7946 0018", "E-mail: alan@example.org"},
       {}},
  };
  for (const Person& p : people) {
    SCOPED_TRACE(std::string(p.file) + " #" + std::to_string(p.index));
    Read read = read_export(sample(p.file), p.format);
    ASSERT_LT(p.index, read.people.size());
    const book::NamesBuffer& person = read.people[p.index];
    if (!p.fields.empty()) {
      EXPECT_EQ(fields_of(person), p.fields);
    }
    Lines memo = memo_of(person);
    std::string all;
    for (const std::string& line : memo) all += line + "|";
    EXPECT_TRUE(in_order(p.memo, memo)) << all;
    for (const std::string& word : p.never) EXPECT_EQ(all.find(word), std::string::npos) << all;
  }
}

std::vector<std::string> card_lines(ContactCsvFormat format, const std::string& csv) {
  std::vector<std::string> header;
  CsvRow row;
  if (format == ContactCsvFormat::abook) {
    TextInMemory text(csv);
    AbookCsvReader reader(text);
    EXPECT_EQ(reader.next(row), AbookCsvReader::Result::row);
    header = abook_csv_columns();
  } else {
    CsvReader reader(csv);
    EXPECT_EQ(reader.next(row), CsvReader::Result::row);
    header = row.fields;
    EXPECT_EQ(reader.next(row), CsvReader::Result::row);
  }
  ContactRow columns(header);
  columns.start(row.fields, row.line);
  RowCard made = contact_csv_card(format, columns);
  EXPECT_TRUE(made.names_someone);
  EXPECT_EQ(made.card.version, "4.0");
  std::vector<std::string> lines;
  for (const VcardProperty& p : made.card.properties) lines.push_back(content_line(p));
  return lines;
}

// What each column of each export becomes, and that every other column that is not blank
// is kept as X-CSV with its name.
TEST(ContactCsv, EachColumnBecomesItsPropertyAndTheRestIsKept) {
  struct Case {
    const char* name;
    ContactCsvFormat format;
    std::string csv;
    Lines card;
  };
  const Case cases[] = {
      {"Google: labels, several values in a cell, groups, events",
       ContactCsvFormat::google,
       "First Name,Last Name,Labels,E-mail 1 - Label,E-mail 1 - Value,Phone 1 - Label,"
       "Phone 1 - Value,Phone 2 - Label,Phone 2 - Value,Address 1 - Label,"
       "Address 1 - Formatted,Address 1 - Street,Address 1 - City,Event 1 - Label,"
       "Event 1 - Value,Event 2 - Label,Event 2 - Value,Custom Field 1 - Label,"
       "Custom Field 1 - Value,File As\n"
       "Ada,Lovelace,* myContacts ::: Maths ::: * starred,* Work,"
       "ada@example.org ::: ada@home.example.net,Mobile,+44 7700 900123,Analytical,"
       "020 7946 0000,Home,\"1 Main St\nLondon\",1 Main St,London,Anniversary,1835-07-08,"
       "Graduation,1830-01-01,Shoe size,38,\"Lovelace, Ada\"\n",
       {"N:Lovelace;Ada;;;", "FN:Ada Lovelace", "TEL;TYPE=cell:+44 7700 900123",
        "item1.TEL:020 7946 0000", "item1.X-ABLABEL:Analytical",
        "EMAIL;TYPE=work;PREF=1:ada@example.org", "EMAIL;TYPE=work:ada@home.example.net",
        "ADR;TYPE=home;LABEL=1 Main St^nLondon:;;1 Main St;London;;;", "ANNIVERSARY:18350708",
        "CATEGORIES:Maths,starred", "X-CSV;X-COLUMN=Event 2 - Label:Graduation",
        "X-CSV;X-COLUMN=Event 2 - Value:1830-01-01",
        "X-CSV;X-COLUMN=Custom Field 1 - Label:Shoe size",
        "X-CSV;X-COLUMN=Custom Field 1 - Value:38", "X-CSV;X-COLUMN=File As:Lovelace\\, Ada"}},
      {"Google's older set: IM services, organizations, relations",
       ContactCsvFormat::google_older,
       "Name,Given Name,Family Name,Group Membership,IM 1 - Type,IM 1 - Service,IM 1 - Value,"
       "IM 2 - Service,IM 2 - Value,Organization 1 - Name,Organization 1 - Title,"
       "Organization 1 - Symbol,Relation 1 - Type,Relation 1 - Value,Relation 2 - Type,"
       "Relation 2 - Value,Birthday\n"
       "Dr Q,Quinn,Q,* My Contacts ::: * Friends,Home,Jabber,q@jabber.example.org,Pigeon,coo,"
       "Q Branch,Quartermaster,QQQ,Spouse,Moneypenny,Mentor,M, --12-09\n",
       {"N:Q;Quinn;;;", "FN:Dr Q", "ORG:Q Branch", "TITLE:Quartermaster", "BDAY:--1209",
        "CATEGORIES:Friends", "IMPP;TYPE=home:xmpp:q@jabber.example.org",
        "RELATED;TYPE=spouse;VALUE=text:Moneypenny", "item1.RELATED;VALUE=text:M",
        "item1.X-ABLABEL:Mentor", "X-CSV;X-COLUMN=IM 2 - Service:Pigeon",
        "X-CSV;X-COLUMN=IM 2 - Value:coo", "X-CSV;X-COLUMN=Organization 1 - Symbol:QQQ"}},
      {"Outlook: what it writes for nothing, and the names it makes of an address",
       ContactCsvFormat::outlook,
       "Title,First Name,Last Name,Birthday,Anniversary,Gender,Priority,E-mail Address,"
       "E-mail Type,E-mail Display Name,E-mail 2 Address,E-mail 2 Type,E-mail 2 Display Name,"
       "Categories,Hobby,Business Fax,Home Address,Home Street,Home City,Notes\n"
       "\"Dr.\",\"Kim\",\"Park\",\"0/0/00\",\"12/25/1999\",\"Unspecified\",\"Low\","
       "\"kim@example.org\",\"SMTP\",\"Kim Park (kim@example.org)\",\"kp@example.com\",\"EX\","
       "\"Park Office\",\"myContacts;Golf;Work\",\"Chess\",\"202-555-0101\",\"5 Elm\nBoston\","
       "\"5 Elm\",\"Boston\",\"one; two\"\n",
       {"N:Park;Kim;;Dr.;", "FN:Kim Park", "TEL;TYPE=work,fax:202-555-0101",
        "EMAIL:kim@example.org", "EMAIL:kp@example.com",
        "ADR;TYPE=home;LABEL=5 Elm^nBoston:;;5 Elm;Boston;;;", "ANNIVERSARY:19991225",
        "CATEGORIES:Golf,Work", "NOTE:one\\; two", "X-CSV;X-COLUMN=Priority:Low",
        "X-CSV;X-COLUMN=E-mail 2 Type:EX", "X-CSV;X-COLUMN=E-mail 2 Display Name:Park Office",
        "X-CSV;X-COLUMN=Hobby:Chess"}},
      {"Thunderbird: a display name alone, a birthday that is no date",
       ContactCsvFormat::thunderbird,
       "First Name,Last Name,Display Name,Primary Email,Birth Year,Birth Month,Birth Day,"
       "Custom 1,Notes,\n"
       ",,Prof. X,x@example.org,,13,1,mutant,\"a\r\nb\",\n",
       {"FN:Prof. X", "EMAIL;PREF=1:x@example.org", "NOTE:a\\nb", "X-CSV;X-COLUMN=Birth Month:13",
        "X-CSV;X-COLUMN=Birth Day:1", "X-CSV;X-COLUMN=Custom 1:mutant"}},
      {"abook: its quotes taken as they are, its e-mail addresses apart",
       ContactCsvFormat::abook,
       "\"Ann \"Annie\" Lee\",\"a@example.org,b@example.org\",\"555 0100\",\"likes \"tea\"\","
       "\"Annie\"\n",
       {"FN:Ann \"Annie\" Lee", "NICKNAME:Annie", "TEL;TYPE=home:555 0100", "EMAIL:a@example.org",
        "EMAIL:b@example.org", "NOTE:likes \"tea\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(card_lines(c.format, c.csv), c.card);
  }
}

// A column name that a parameter cannot hold as it is is written with RFC 6868's escapes.
TEST(ContactCsv, AKeptColumnNameIsAParameterValue) {
  EXPECT_EQ(card_lines(ContactCsvFormat::outlook,
                       "First Name,Last Name,E-mail Address,\"Say \"\"x\"\"\nor ^\"\nA,B,,v\n")
                .back(),
            "X-CSV;X-COLUMN=Say ^'x^'^nor ^^:v");
}

TEST(ContactCsv, ARowThatNamesNoOneOrCannotBeReadIsLeftOutAndNamed) {
  Read read = read_export(
      "First Name,Last Name,E-mail 1 - Value,Phone 1 - Value\n"
      "Ann,Lee,ann@example.org,\n"
      ",,only@example.org,\n"
      "Bo,\"Chan\"x,,\n"
      "Cy,Dee,,555-0100,extra\n"
      ",,,202-555-0199\n"
      "Ed,Fay,,\n"
      "Gil,Ho,,,\n"
      "Hal,Ib\n",
      ContactCsvFormat::google);
  EXPECT_EQ(read.lines, (std::vector<std::size_t>{2, 6, 7, 8}));
  EXPECT_EQ(read.errors,
            (Lines{"line 3: the row gives no name, company or phone number",
                   "line 4, column 2 (Last Name): text follows the closing quote of a value",
                   "line 5: the row has 5 values, the header 4",
                   "line 9: the row has 2 values, the header 4"}));
  EXPECT_EQ(read.left_out,
            "First Name,Last Name,E-mail 1 - Value,Phone 1 - Value\n,,only@example.org,\n"
            "Bo,\"Chan\"x,,\nCy,Dee,,555-0100,extra\nHal,Ib\n");

  Read header_only =
      read_export("First Name,Middle Name,Last Name,Labels,E-mail 1 - Label,E-mail 1 - Value\r\n",
                  ContactCsvFormat::google);
  EXPECT_TRUE(header_only.people.empty());
  EXPECT_TRUE(header_only.errors.empty());
  EXPECT_EQ(header_only.left_out, "");

  Read abook = read_export(
      "\"Ann\",\"\",\"\",\"\",\"\"\n\n"
      "\"Bo\",\"\",\"\",\"a\",\"b\",\"\"\n"
      "Cy,,,,\n"
      "\"Dee\",\"\",\"555-0100\",\"\",\"\"\r\n",
      ContactCsvFormat::abook);
  EXPECT_EQ(abook.lines, (std::vector<std::size_t>{1, 5}));
  EXPECT_EQ(abook.errors,
            (Lines{"line 3: the line has 6 values where abook's csv export has 5 (a value that "
                   "holds \",\" cannot be told from two)",
                   "line 4: not a line of abook's csv export, which gives 5 values in double "
                   "quotes"}));
  EXPECT_EQ(abook.left_out, "\"Bo\",\"\",\"\",\"a\",\"b\",\"\"\nCy,,,,\n");
}

TEST(ContactCsv, DatesAsTheExportsWriteThem) {
  const std::pair<const char*, std::optional<std::string>> dates[] = {
      {"1980-04-23", "19800423"},  {"19800423", "19800423"},  {"--12-09", "--1209"},
      {" --12-09", "--1209"},      {"--0229", "--0229"},      {"4/23/1980", "19800423"},
      {"12/5/1999", "19991205"},   {"23/4/1980", "19800423"}, {"2/29/1996", "19960229"},
      {"2/29/1997", std::nullopt}, {"0/0/00", std::nullopt},  {"13/13/1980", std::nullopt},
      {"1980-4-23", std::nullopt}, {"--02-30", std::nullopt}, {"last May", std::nullopt},
      {"1980", std::nullopt},      {"", std::nullopt},
  };
  for (const auto& [text, date] : dates) EXPECT_EQ(vcard_date(text), date) << text;
  EXPECT_EQ(vcard_date("1988", "9", "23"), "19880923");
  EXPECT_EQ(vcard_date("", "02", "29"), "--0229");
  EXPECT_EQ(vcard_date("1988", "", "23"), std::nullopt);
  EXPECT_EQ(vcard_date("88", "9", "23"), std::nullopt);
}

}  // namespace
}  // namespace kithly::exchange
