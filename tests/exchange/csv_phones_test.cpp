#include <gtest/gtest.h>

#include "exchange/memo_text.h"
#include "exchange/names_csv.h"

namespace kithly::exchange {
namespace {

std::vector<book::NamesBuffer> read(const std::string& csv, std::vector<ImportError>& errors) {
  std::vector<book::NamesBuffer> people;
  TextInMemory text(csv);
  errors = read_names_csv(text, {},
                          [&](const book::NamesBuffer& p, std::size_t,
                              const std::vector<UnknownValue>&) { people.push_back(p); })
               .errors;
  return people;
}

// A memo line is labelled with the person's own label where there is one ("London office"),
// otherwise with the name of the field ("Work phone").
TEST(CsvPhones, ANumberIsStoredInThePicturesFormOrKeptWholeInTheMemo) {
  std::vector<ImportError> errors;
  std::vector<book::NamesBuffer> people = read(
      "LNAME,H_PHONE,W_PHONE,PHONE_1,PHONE_LABEL1,PHONE_2,MEMO\n"
      "Smith,202-555-0147,020 7946 0019,+44 20 7946 0019 ext. 12,London office,2025550100,"
      "\"first\"\n",
      errors);
  ASSERT_TRUE(errors.empty()) << errors[0].text();
  ASSERT_EQ(people.size(), 1u);
  EXPECT_EQ(people[0].H_PHONE.clip(), "(202)555-0147");
  EXPECT_TRUE(people[0].W_PHONE.blank());
  EXPECT_TRUE(people[0].PHONE_1.blank());
  EXPECT_EQ(people[0].PHONE_LABEL1.clip(), "London office");
  EXPECT_EQ(people[0].PHONE_2.clip(), "(202)555-0100");
  EXPECT_EQ(memo_lines(people[0].MEMO),
            (std::vector<std::string>{"first", "Work phone: 020 7946 0019",
                                      "London office: +44 20 7946 0019 ext. 12"}));
}

TEST(CsvPhones, ANumberWithoutRoomInTheMemoIsAnErrorOfItsColumn) {
  std::string memo;
  for (int i = 0; i < 20; ++i) memo += "line\n";
  std::vector<ImportError> errors;
  EXPECT_TRUE(read("LNAME,MEMO,H_PHONE\nSmith,\"" + memo + "\",020 7946 0019\n", errors).empty());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].text(),
            "line 2, column 3 (H_PHONE): not a number of the form (999)999-9999, and the memo has "
            "no room for it");
}

}  // namespace
}  // namespace kithly::exchange
