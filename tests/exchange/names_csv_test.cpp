#include "exchange/names_csv.h"

#include <gtest/gtest.h>

#include "book/derived_fields.h"
#include "exchange/csv.h"
#include "exchange/memo_text.h"
#include "support/person.h"

namespace kithly::exchange {
namespace {

// Exercises the hard parts of the format: quotes and a comma in the address, code page 437
// characters, and a memo with an empty line in the middle.
book::NamesBuffer anne() {
  book::NamesBuffer p = testing::names_record({
      .fname = "Anne",
      .mname = "B",
      .lname = "Smith",
      .address = "12 \"Quoted\" Lane, Apt 3",
      .city = "Z\x81rich",  // CP437 u-umlaut
      .state = "ZH",
      .zip = "8001",
      .bday = {1970, 2, 28},
      .h_phone = "(555)123-4567",
      .phone_label1 = "cabin",
      .category = "FRIENDS",
      .company = "Acme",
      .memo = {{1, "first line"}, {3, "after an empty line, \xE0 alpha"}},
  });
  // The import gives a person with a category a PAUSE of "1", so the category must be marked
  // accepted here for the record to come back the same.
  book::mark_category_accepted(p);
  return p;
}

std::vector<std::pair<book::NamesBuffer, std::size_t>> read_all(const std::string& csv,
                                                                std::vector<ImportError>& errors,
                                                                NamesCsvOptions options = {}) {
  std::vector<std::pair<book::NamesBuffer, std::size_t>> people;
  TextInMemory text(csv);
  errors = read_names_csv(text, options,
                          [&](const book::NamesBuffer& p, std::size_t line,
                              const std::vector<UnknownValue>&) { people.emplace_back(p, line); })
               .errors;
  return people;
}

// Compares all bytes of the records, so a difference in a field that no test names also counts.
bool same(const book::NamesBuffer& a, const book::NamesBuffer& b) {
  return std::memcmp(&a, &b, sizeof(book::NamesBuffer)) == 0;
}

TEST(NamesCsv, HeaderAndValues) {
  std::vector<std::string> header = names_csv_header();
  ASSERT_EQ(header.size(), 24u);
  EXPECT_EQ(header.front(), "FULL_NAME");
  EXPECT_EQ(header[10], "BDAY");
  EXPECT_EQ(header.back(), "MEMO");

  // The values follow the order of the header, so an index means the same column in both. Text
  // leaves as UTF-8: the stored byte 0x81 becomes ü and 0xE0 becomes α. The memo's empty line is
  // kept as a CR LF of its own, and a record without a birthday gives an empty date.
  std::vector<std::string> values = names_csv_values(anne());
  EXPECT_EQ(values[0], "Anne B. Smith");
  EXPECT_EQ(values[6], "Zürich");
  EXPECT_EQ(values[10], "1970-02-28");
  EXPECT_EQ(values[11], "2");
  EXPECT_EQ(values[23], "first line\r\n\r\nafter an empty line, α alpha");
  EXPECT_EQ(names_csv_values(book::NamesBuffer{})[10], "");
  EXPECT_EQ(names_csv_values(book::NamesBuffer{})[23], "");
}

TEST(NamesCsv, RoundTrip) {
  book::NamesBuffer blank;
  // Even an empty person has derived values, for example the month name "0" when there is no
  // birthday. A record without them would not match what the import builds.
  book::derive_all_fields(blank);
  book::NamesBuffer lead = anne();
  lead.FNAME = "";
  book::derive_full_name(lead);  // " Smith": a derived value that starts with a blank
  std::string csv = csv_row(names_csv_header());
  for (const book::NamesBuffer& p : {anne(), blank, lead}) csv += csv_row(names_csv_values(p));

  std::vector<ImportError> errors;
  auto people = read_all(csv, errors);
  ASSERT_TRUE(errors.empty()) << errors[0].text();
  ASSERT_EQ(people.size(), 3u);
  EXPECT_TRUE(same(people[0].first, anne()));
  EXPECT_TRUE(same(people[1].first, blank));
  EXPECT_TRUE(same(people[2].first, lead));
  EXPECT_EQ(people[1].second, 5u);  // the memo of the first person spans lines 2 to 4
}

TEST(NamesCsv, MissingColumnsAreDerivedAsTheFormWould) {
  // Column names match in either case, and the category is stored in capitals. Doe's row has its
  // empty values written out because a row must have as many values as the header.
  std::string csv =
      "lname,FNAME,MNAME,CITY,STATE,ZIP,BDAY,CATEGORY\n"
      "Smith,Anne,B,Springfield,IL,62701,2024-02-29,friends\n"
      "Doe,John,,,,,,\n";
  std::vector<ImportError> errors;
  auto people = read_all(csv, errors);
  ASSERT_TRUE(errors.empty()) << errors[0].text();
  ASSERT_EQ(people.size(), 2u);
  const book::NamesBuffer& a = people[0].first;
  EXPECT_EQ(a.FULL_NAME.clip(), "Anne B. Smith");
  EXPECT_EQ(a.CSZ.clip(), "Springfield IL 62701");
  EXPECT_EQ(a.MONTH, 2);
  EXPECT_EQ(a.DAY, 29);
  EXPECT_EQ(a.MO_NAME.clip(), "February");
  EXPECT_EQ(a.CATEGORY.clip(), "FRIENDS");
  EXPECT_EQ(a.PAUSE, "1");
  EXPECT_TRUE(a.ADDRESS.blank());
  const book::NamesBuffer& j = people[1].first;
  EXPECT_EQ(j.FULL_NAME.clip(), "John Doe");
  EXPECT_EQ(j.MONTH, 0);
  EXPECT_EQ(j.MO_NAME.clip(), "0");
  EXPECT_TRUE(j.PAUSE.blank());  // no category was accepted
}

TEST(NamesCsv, LongMemoLinesWrapAtAWord) {
  std::string words;
  while (words.size() < 150) words += "word ";
  std::string csv = "LNAME,MEMO\nSmith,\"" + words + "\n" + std::string(80, 'x') + "\n\n\"\n";
  std::vector<ImportError> errors;
  auto people = read_all(csv, errors);
  ASSERT_TRUE(errors.empty()) << errors[0].text();
  std::vector<std::string> lines = memo_lines(people[0].first.MEMO);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].size(), 74u);  // 15 words and the blanks between them
  EXPECT_EQ(lines[0].substr(0, 10), "word word ");
  EXPECT_EQ(lines[1].size(), 74u);
  EXPECT_EQ(lines[2], std::string(76, 'x'));
  EXPECT_EQ(lines[3], "xxxx");
}

constexpr const char* kNotADate =
    "not a date from 1801-01-01 to 2099-12-31 written YYYY-MM-DD, or --MM-DD without a year";

TEST(NamesCsv, RowsThatDoNotFitNameLineAndColumn) {
  struct Case {
    std::string csv;
    std::string error;
  };
  const std::string header = "LNAME,BDAY,MNAME,MONTH,MEMO\n";
  const std::string twenty_one = [] {
    std::string memo;
    for (int i = 0; i < 21; ++i) memo += "line\n";
    return memo + "x";
  }();
  const Case cases[] = {
      {"LNAME,NICKNAME\nSmith,Al\n", "line 1, column 2 (NICKNAME): not a column of NAMES"},
      {"LNAME,lname\nSmith,Al\n",
       "line 1, column 2 (lname): the column is named twice (first as column 1)"},
      {"MEMO,LNAME,memo,Memo,MEMO\n",
       "line 1, column 3 (memo): the column is named 4 times (first as column 1)"},
      {header + "Smith,1990-02-30,,,\n", std::string("line 2, column 2 (BDAY): ") + kNotADate},
      {header + "Smith,1800-12-31,,,\n", std::string("line 2, column 2 (BDAY): ") + kNotADate},
      {header + "Smith,31/12/1990,,,\n", std::string("line 2, column 2 (BDAY): ") + kNotADate},
      {header + "Smith,--02-30,,,\n", std::string("line 2, column 2 (BDAY): ") + kNotADate},
      {header + "Smith,,AB,,\n", "line 2, column 3 (MNAME): longer than its 1 characters"},
      {header + "Sm\xC3th,,,,\n", "line 2, column 1 (LNAME): not valid UTF-8"},
      {header + "Smith,,,June,\n",
       "line 2, column 4 (MONTH): not a whole number from -32768 to 32767"},
      {header + "Smith,,,,\"" + twenty_one + "\"\n",
       "line 2, column 5 (MEMO): the memo has 22 lines, more than 20"},
      {header + "Smith,,\n", "line 2: the row has 3 values, the header 5"},
      {header + "Smith,,,,\"open\n", "line 2, column 5 (MEMO): a quoted value is not closed"},
      {"", "line 1: the file has no header row"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.csv);
    std::vector<ImportError> errors;
    read_all(c.csv, errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text(), c.error);
  }
}

TEST(NamesCsv, GivenDerivedValuesMustAgreeWithTheirSources) {
  // Seven source columns come first and both strings end in a comma, so the derived column that
  // each case appends is column 8.
  const std::string header = "FNAME,LNAME,CITY,STATE,ZIP,BDAY,CATEGORY,";
  const std::string row = "Anne,Smith,Springfield,IL,62701,1970-07-04,FRIENDS,";
  struct Case {
    std::string column, value, error;
  };
  // A given value is checked against its source, not for making sense alone: DAY 40 is reported as
  // disagreeing with the 4 from BDAY, not as out of range.
  const Case cases[] = {
      {"FULL_NAME", "Ann Smith",
       "disagrees with FNAME, MNAME and LNAME, which give \"Anne Smith\""},
      {"CSZ", "Springfield 62701",
       "disagrees with CITY, STATE and ZIP, which give "
       "\"Springfield IL 62701\""},
      {"MONTH", "6", "disagrees with BDAY, which gives \"7\""},
      {"DAY", "40", "disagrees with BDAY, which gives \"4\""},
      {"MO_NAME", "Smarch", "disagrees with BDAY, which gives \"July\""},
      {"PAUSE", "", "disagrees with CATEGORY, which gives \"1\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    std::vector<ImportError> errors;
    auto people = read_all(header + c.column + "\n" + row + c.value + "\n", errors);
    EXPECT_TRUE(people.empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text(), "line 2, column 8 (" + c.column + "): " + c.error);
  }

  std::vector<ImportError> errors;
  auto people = read_all(header + "FULL_NAME,CSZ,MONTH,DAY,MO_NAME,PAUSE\n" + row +
                             "Anne Smith,Springfield IL 62701,7,4,July,1\n",
                         errors);
  ASSERT_TRUE(errors.empty()) << errors[0].text();
  ASSERT_EQ(people.size(), 1u);
  // Month, day and month name each disagree with February 28, and the row reports all three
  // instead of stopping at the first.
  auto smarch = read_all("LNAME,BDAY,MONTH,DAY,MO_NAME\nSmith,1970-02-28,7,40,Smarch\n", errors);
  EXPECT_TRUE(smarch.empty());
  EXPECT_EQ(errors.size(), 3u);
}

// The year 1900 marks a birthday whose year is not known; the month and the month name are derived
// from it as usual.
TEST(NamesCsv, ABirthdayWithoutAYearIsStoredInTheYear1900) {
  std::vector<ImportError> errors;
  auto people = read_all("LNAME,BDAY\nSmith,--07-04\n", errors);
  ASSERT_TRUE(errors.empty()) << errors[0].text();
  ASSERT_EQ(people.size(), 1u);
  EXPECT_EQ(base::from_day_number(people[0].first.BDAY), (base::Date{1900, 7, 4}));
  EXPECT_EQ(people[0].first.MO_NAME.clip(), "July");
}

TEST(NamesCsv, TextInAnyScriptIsStoredInTheCodePagesLettersEachChangeToldWhenAsked) {
  const std::string csv = "LNAME,FNAME,MEMO\nПетров,Иван,\"Müller's 🎉\nok\"\nSmith,Al,\n";
  for (bool told : {false, true}) {
    std::vector<std::string> changes;
    NamesCsvOptions options;
    if (told) options.changed = [&](const std::string& change) { changes.push_back(change); };
    std::vector<ImportError> errors;
    auto people = read_all(csv, errors, options);
    ASSERT_TRUE(errors.empty()) << errors[0].text();
    ASSERT_EQ(people.size(), 2u);
    EXPECT_EQ(people[0].first.FULL_NAME.clip(), "Ivan Petrov");
    EXPECT_EQ(memo_lines(people[0].first.MEMO), (std::vector<std::string>{"M\x81ller's ?", "ok"}));
    EXPECT_EQ(changes,
              (told ? std::vector<std::string>{"line 2, column 1 (LNAME): Петров as Petrov",
                                               "line 2, column 2 (FNAME): Иван as Ivan",
                                               "line 2, column 3 (MEMO): 🎉 as ?"}
                    : std::vector<std::string>{}));
  }
}

// The year 1900 that stands for an unknown year has no 29 February.
TEST(NamesCsv, TwentyNinthOfFebruaryWithoutAYearIsKeptInTheMemo) {
  std::vector<ImportError> errors;
  auto people = read_all("MEMO,LNAME,BDAY\nnote,Smith,--02-29\n", errors);
  ASSERT_TRUE(errors.empty()) << errors[0].text();
  ASSERT_EQ(people.size(), 1u);
  EXPECT_EQ(people[0].first.BDAY.get(), 0);
  EXPECT_EQ(people[0].first.MONTH.get(), 0);
  EXPECT_EQ(memo_lines(people[0].first.MEMO),
            (std::vector<std::string>{"note", "Birthday: --02-29"}));

  std::string full;
  for (int i = 0; i < 20; ++i) full += "line\n";
  EXPECT_TRUE(read_all("LNAME,BDAY,MEMO\nSmith,--02-29,\"" + full + "\"\n", errors).empty());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].text(),
            "line 2, column 2 (BDAY): 29 February without a year is kept in the memo as "
            "\"Birthday: --02-29\", and the memo has no room for it");
}

TEST(NamesCsv, ColumnsThatAreNotFieldsAreKeptApartWhenAskedAndNamed) {
  const std::string csv =
      "LNAME,Nickname,FNAME,E-mail address\nSmith,Al,Alan,al@example.org\nJones, ,Bo,\n";
  TextInMemory text(csv);
  std::vector<book::NamesBuffer> people;
  std::vector<std::vector<UnknownValue>> kept;
  NamesCsvOutcome outcome = read_names_csv(
      text, {.ignore_unknown = true},
      [&](const book::NamesBuffer& p, std::size_t, const std::vector<UnknownValue>& unknown) {
        people.push_back(p);
        kept.push_back(unknown);
      });
  ASSERT_TRUE(outcome.errors.empty()) << outcome.errors[0].text();
  EXPECT_EQ(outcome.unknown_columns, (std::vector<std::string>{"Nickname", "E-mail address"}));
  ASSERT_EQ(people.size(), 2u);
  EXPECT_EQ(people[0].FULL_NAME.clip(), "Alan Smith");
  EXPECT_TRUE(people[0].MEMO.blank());
  EXPECT_EQ(kept[0],
            (std::vector<UnknownValue>{{"Nickname", "Al"}, {"E-mail address", "al@example.org"}}));
  EXPECT_TRUE(kept[1].empty());  // blank values are nothing to keep
  // A repeated field is still wrong.
  std::vector<ImportError> errors;
  read_all("LNAME,lname,Extra\nA,B,C\n", errors, {.ignore_unknown = true});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].column, 2u);
}

// The CSV of another program, with or without --ignore-unknown, is one error, never rows of
// blank people.
TEST(NamesCsv, AHeaderWithoutAnyFieldIsOneError) {
  for (bool ignore_unknown : {false, true}) {
    SCOPED_TRACE(ignore_unknown);
    std::vector<ImportError> errors;
    std::vector<std::pair<book::NamesBuffer, std::size_t>> people = read_all(
        "Name,E-mail,Phone\nAl,al@example.org,555\n", errors, {.ignore_unknown = ignore_unknown});
    EXPECT_TRUE(people.empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text(),
              "line 1: no column is a field of NAMES (LNAME, FNAME, ...), and the header is not "
              "that of a contacts export that import knows");
  }
}

TEST(NamesCsv, TheErrorsOfManyBadRowsAreCountedBeyondThoseKept) {
  std::string csv = "LNAME,BDAY\n";
  for (int i = 0; i < 1000; ++i) csv += "Smith,never\n";
  TextInMemory text(csv);
  NamesCsvOutcome outcome = read_names_csv(
      text, {}, [](const book::NamesBuffer&, std::size_t, const std::vector<UnknownValue>&) {});
  EXPECT_EQ(outcome.errors.size(), NamesCsvOutcome::kErrorsKept);
  EXPECT_EQ(outcome.errors_left_off, 1000 - NamesCsvOutcome::kErrorsKept);
  EXPECT_EQ(outcome.errors.back().line, NamesCsvOutcome::kErrorsKept + 1);
  EXPECT_EQ(outcome.rows_left_out, 1000u);

  // So are those of a header: another program's, beside a field of NAMES.
  std::string header = "LNAME";
  for (int i = 1; i <= 56; ++i) header += ",Column " + std::to_string(i);
  const std::string file = header + "\nSmith" + std::string(56, ',') + "\n";
  TextInMemory foreign(file);
  NamesCsvOutcome refused = read_names_csv(
      foreign, {}, [](const book::NamesBuffer&, std::size_t, const std::vector<UnknownValue>&) {
        ADD_FAILURE() << "a row was read under a wrong header";
      });
  EXPECT_TRUE(refused.header_refused);
  EXPECT_EQ(refused.errors.size(), NamesCsvOutcome::kErrorsKept);
  EXPECT_EQ(refused.errors_left_off, 56 - NamesCsvOutcome::kErrorsKept);
  EXPECT_EQ(refused.errors.back().text(), "line 1, column 51 (Column 50): not a column of NAMES");
}

// A header of 20,000 columns named alike gives one error for the name, not one for each
// pair of columns.
TEST(NamesCsv, AHeaderOfManyRepeatedNamesGivesOneErrorPerName) {
  // FNAME stands in the odd columns 1 to 40001, which is 20001 times, and LNAME in the even
  // columns 2 to 40000, 20000 times. That puts NICKNAME in column 40002. The errors come in the
  // order of the columns they name.
  std::string csv = "FNAME";
  for (int i = 0; i < 20000; ++i) csv += ",LNAME,FNAME";
  csv += ",NICKNAME\n";
  std::vector<ImportError> errors;
  read_all(csv, errors);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].text(),
            "line 1, column 3 (FNAME): the column is named 20001 times (first as column 1)");
  EXPECT_EQ(errors[1].text(),
            "line 1, column 4 (LNAME): the column is named 20000 times (first as column 2)");
  EXPECT_EQ(errors[2].text(), "line 1, column 40002 (NICKNAME): not a column of NAMES");
}

TEST(NamesCsv, EveryBadRowIsReportedAndOnlyGoodRowsAreTaken) {
  TextInMemory text("LNAME,BDAY\nGood,\nBad,2001-02-29\nBro\"ken,\nAlso good,2000-02-29\nX,y\n");
  std::vector<std::size_t> lines;
  NamesCsvOutcome outcome = read_names_csv(
      text, {}, [&](const book::NamesBuffer&, std::size_t line, const std::vector<UnknownValue>&) {
        lines.push_back(line);
      });
  ASSERT_EQ(outcome.errors.size(), 3u);
  EXPECT_EQ(outcome.errors[0].line, 3u);
  EXPECT_EQ(outcome.errors[1].text(),
            "line 4, column 1 (LNAME): a quote inside a value that is not quoted");
  EXPECT_EQ(outcome.errors[2].line, 6u);
  EXPECT_EQ(outcome.rows_left_out, 3u);
  EXPECT_EQ(lines, (std::vector<std::size_t>{2, 5}));
}

}  // namespace
}  // namespace kithly::exchange
