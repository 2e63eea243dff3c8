#include "exchange/people_search.h"

#include <gtest/gtest.h>

#include "exchange/transliteration.h"

namespace kithly::exchange {
namespace {

book::NamesBuffer anne() {
  book::NamesBuffer p;
  p.FULL_NAME = "Anne B. Smith";
  p.FNAME = "Anne";
  p.LNAME = "Smith";
  p.CITY = "Z\x81rich";  // ü
  p.H_PHONE = "(202)555-0147";
  p.PHONE_1 = "(202)555-0111";
  p.PHONE_LABEL1 = "Grandma";
  p.CATEGORY = "FRIENDS";
  p.MEMO.set_line(1, "Likes tea");
  p.MEMO.set_line(2, "E-mail: anne@example.org");
  p.MEMO.set_line(3, "mail: a.smith@acme.example");
  return p;
}

// Whether query_filter() passes the person, judged from their record and memo apart as a
// read of the book meets them; it must pass exactly those query_lines() gives lines for.
bool filter_passes(book::NamesBuffer person, const SearchText& text) {
  const store::CommittedFilter filter = query_filter(text);
  const std::uint8_t mark = person.MEMO.blank() ? 0 : filter.memo(book::memo_chars(person.MEMO));
  return filter.record(book::record_bytes<book::NamesRecord>(person), mark);
}

TEST(PeopleSearch, QueryGivesEveryAddressOfAPersonWhoseNameCompanyCategoryOrAddressMatches) {
  const std::vector<std::string> both = {"anne@example.org\tAnne B. Smith\tFRIENDS",
                                         "a.smith@acme.example\tAnne B. Smith\tFRIENDS"};
  for (const char* text : {"smith", "ANNE", "b. sm", "friend", "acme.EXAMPLE"}) {
    EXPECT_EQ(query_lines(anne(), SearchText(text)), both) << text;
    EXPECT_TRUE(filter_passes(anne(), SearchText(text))) << text;
  }
  for (const char* text : {"tea", "Zürich", "555", "nobody"}) {
    EXPECT_TRUE(query_lines(anne(), SearchText(text)).empty()) << text;
    EXPECT_FALSE(filter_passes(anne(), SearchText(text))) << text;
  }
  book::NamesBuffer no_mail = anne();
  no_mail.MEMO = book::Memo();
  EXPECT_TRUE(query_lines(no_mail, SearchText("smith")).empty());
  EXPECT_FALSE(filter_passes(no_mail, SearchText("smith")));
}

TEST(PeopleSearch, FindLooksInEveryFieldAndMemoLine) {
  for (const char* text : {"tea", "zürich", "grandma", "555-0111", "E-MAIL: ANNE", "Anne B."})
    EXPECT_TRUE(mentions(anne(), SearchText(text))) << text;
  EXPECT_FALSE(mentions(anne(), SearchText("coffee")));
  EXPECT_EQ(find_line(anne()), "Anne B. Smith\t(202)555-0147 home, (202)555-0111 Grandma\tZürich");
}

// The names as an import stores them, looked for in capitals and small letters of their
// own scripts.
TEST(PeopleSearch, QueryAndFindMatchInAnyCaseOfEveryScript) {
  const struct {
    const char* first;
    const char* last;
    std::vector<const char*> found_by, not_found_by;
  } cases[] = {
      {"Jürgen", "Müller", {"MÜLLER", "müller", "JÜRGEN M"}, {"MULLER"}},
      {"Heinz", "Weiß", {"WEISS", "weiß", "WEIẞ"}, {"WEIS "}},
      {"Σοφία", "Παπαδοπούλου", {"ΣΟΦΊΑ", "σοφία", "SOPHIA", "ΠΑΠΑΔΟΠΟΎΛΟΥ"}, {"ΣΟΦΙΣΤΗΣ"}},
      {"İlkay", "Işık", {"İLKAY", "ilkay", "IŞIK", "ışık", "ISIK"}, {"İLKER"}},
      {"Иван", "Петров", {"ИВАН", "петров", "ivan"}, {"ИВАНОВ"}},
      {"小明", "王", {"王", "小明", "WANG"}, {"李"}},
  };
  for (const auto& c : cases) {
    book::NamesBuffer person;
    TextConversion conversion;
    std::string problem;
    person.FNAME = *to_cp437(c.first, conversion, problem);
    person.LNAME = *to_cp437(c.last, conversion, problem);
    person.FULL_NAME = person.FNAME.clip() + " " + person.LNAME.clip();
    person.MEMO.set_line(1, "E-mail: someone@example.org");
    for (const char* text : c.found_by) {
      EXPECT_EQ(query_lines(person, SearchText(text)).size(), 1u) << text;
      EXPECT_TRUE(filter_passes(person, SearchText(text))) << text;
      EXPECT_TRUE(mentions(person, SearchText(text))) << text;
    }
    for (const char* text : c.not_found_by) {
      EXPECT_TRUE(query_lines(person, SearchText(text)).empty()) << text;
      EXPECT_FALSE(filter_passes(person, SearchText(text))) << text;
      EXPECT_FALSE(mentions(person, SearchText(text))) << text;
    }
  }
}

TEST(PeopleSearch, FindShowsThePhonesOfLabelledMemoLinesAfterThoseOfTheFields) {
  book::NamesBuffer p = anne();
  p.MEMO = book::Memo();
  const char* const lines[] = {"Work phone: 020 7946 0019", "E-mail: anne@example.org",
                               "Mobile: +44 7700 900123",   "cell: 07700 900124",
                               "Phone: 123-555-0147",       "Fax: +1 202 555 0199",
                               "Pager: 555-0100",           "Home phone: 202 (555) 0147",
                               "Grandma: every Sunday",     "Notes on Fax: none"};
  for (int k = 0; k < 10; ++k) p.MEMO.set_line(k + 1, lines[k]);
  EXPECT_EQ(find_line(p),
            "Anne B. Smith\t(202)555-0147 home, (202)555-0111 Grandma, 020 7946 0019 work, "
            "+44 7700 900123 mobile, 07700 900124 mobile, 123-555-0147, +1 202 555 0199 fax, "
            "555-0100 pager, 202 (555) 0147 home\tZürich");
}

}  // namespace
}  // namespace kithly::exchange
