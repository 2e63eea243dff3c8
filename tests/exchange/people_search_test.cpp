/*
 * Checks two ways of searching a person's record, each with the line it produces for a match. The
 * query yields one line per mail address found in the memo and matches few fields; the find looks
 * much wider and yields a single line. Search text is UTF-8 while the record holds code page 437.
 */
#include "exchange/people_search.h"

#include <gtest/gtest.h>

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

TEST(PeopleSearch, QueryGivesEveryAddressOfAPersonWhoseNameCompanyCategoryOrAddressMatches) {
  const std::vector<std::string> both = {"anne@example.org\tAnne B. Smith\tFRIENDS",
                                         "a.smith@acme.example\tAnne B. Smith\tFRIENDS"};
  for (const char* text : {"smith", "ANNE", "b. sm", "friend", "acme.EXAMPLE"})
    EXPECT_EQ(query_lines(anne(), text), both) << text;
  // The first three do occur in the record, in memo, city and phones, but the query must not match
  // on those.
  for (const char* text : {"tea", "Zürich", "555", "nobody"})
    EXPECT_TRUE(query_lines(anne(), text).empty()) << text;
  // A matching name alone gives nothing: without an address there is no line to return.
  book::NamesBuffer no_mail = anne();
  no_mail.MEMO = book::Memo();
  EXPECT_TRUE(query_lines(no_mail, "smith").empty());
}

TEST(PeopleSearch, FindLooksInEveryFieldAndMemoLine) {
  for (const char* text : {"tea", "zürich", "grandma", "555-0111", "E-MAIL: ANNE", "Anne B."})
    EXPECT_TRUE(mentions(anne(), text)) << text;
  EXPECT_FALSE(mentions(anne(), "coffee"));
  EXPECT_EQ(find_line(anne()), "Anne B. Smith\t(202)555-0147 home, (202)555-0111 Grandma\tZürich");
}

}  // namespace
}  // namespace kithly::exchange
