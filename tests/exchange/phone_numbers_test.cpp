#include "exchange/phone_numbers.h"

#include <gtest/gtest.h>

#include "exchange/memo_text.h"
#include "screen/picture.h"
#include "screen/var.h"

namespace kithly::exchange {
namespace {

TEST(PhoneNumbers, OnlyTheCommonSpellingsOfARealNorthAmericanNumberTakeThePicturesForm) {
  struct Case {
    const char* spelling;
    const char* stored;  // nullptr: no place in the picture
  };
  const Case cases[] = {
      {"202-555-0147", "(202)555-0147"},
      {"(202) 555-0147", "(202)555-0147"},
      {"(202)555-0147", "(202)555-0147"},
      {"202.555.0147", "(202)555-0147"},
      {"202 555 0147", "(202)555-0147"},
      {"+1 202 555 0147", "(202)555-0147"},
      {"+1-202-555-0147", "(202)555-0147"},
      {"+12025550147", "(202)555-0147"},
      {"1 202 555 0147", "(202)555-0147"},
      {"2025550147", "(202)555-0147"},
      {"12025550147", "(202)555-0147"},
      {"(800) 999-2000", "(800)999-2000"},
      // The form the field stores, whatever its digits: KITHLY's own numbers come back.
      {"( 12)055-0147", "( 12)055-0147"},
      {"123-555-0147", nullptr},  // an area code starts with 2 to 9
      {"023-555-0147", nullptr},
      {"202-055-0147", nullptr},  // and so does an exchange
      {"202-155-0147", nullptr},
      {"+1 202 155 0147", nullptr},
      {"22025550147", nullptr},  // eleven digits are 1 and ten more
      {"+122025550147", nullptr},
      {"202 (555) 0147", nullptr},  // parentheses only around the area code
      {"(202 555-0147", nullptr},
      {"020 7946 0019", nullptr},
      {"+44 20 7946 0019", nullptr},
      {"+33 1 23 45 67 89", nullptr},
      {"202-555-0147 x12", nullptr},
      {"202-555-0147 ext. 3", nullptr},
      {"555-0147", nullptr},
      {"0123456789", nullptr},
      {"2025-550-147", nullptr},
      {"202/555/0147", nullptr},
      {"(012)555-0147", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    std::optional<std::string> stored = phone_in_picture(c.spelling);
    if (c.stored)
      EXPECT_EQ(stored, std::optional<std::string>(c.stored)) << c.spelling;
    else
      EXPECT_FALSE(stored) << c.spelling << " as " << *stored;
  }
}

// What import stores must come back the same through the names form's phone picture.
TEST(PhoneNumbers, TheStoredFormIsOneThePictureKeeps) {
  screen::Picture picture = screen::Picture::pattern("P(<<<)###-####PB");
  for (const char* spelling :
       {"202-555-0147", "+1 999 200 0000", "(800) 555-0100", "( 12)555-0147", "(   )555-0147"}) {
    base::Text<13> field(*phone_in_picture(spelling));
    std::string stored = field.str();
    picture.read(picture.format(screen::Var(field)), screen::Var(field), 2026);
    EXPECT_EQ(field.str(), stored) << spelling;
  }
}

TEST(PhoneNumbers, ANumberOutsideThePictureGoesToALabelledMemoLine) {
  book::NamesBuffer person;
  person.PHONE_LABEL1 = "Grandma";
  person.MEMO.set_line(1, "note");
  ASSERT_TRUE(store_phone(person, PhoneField::home, "202.555.0147"));
  ASSERT_TRUE(store_phone(person, PhoneField::work, "020 7946 0019"));
  ASSERT_TRUE(store_phone(person, PhoneField::first, "+33 1 23 45 67 89"));
  EXPECT_EQ(person.H_PHONE.clip(), "(202)555-0147");
  EXPECT_TRUE(person.W_PHONE.blank());
  EXPECT_TRUE(person.PHONE_1.blank());
  // Lines are appended after the existing note. The first extra phone takes the person's own
  // label, Grandma, in place of a fixed one.
  EXPECT_EQ(memo_lines(person.MEMO), (std::vector<std::string>{"note", "Work phone: 020 7946 0019",
                                                               "Grandma: +33 1 23 45 67 89"}));
}

TEST(PhoneNumbers, AFullMemoRefusesTheNumberAndKeepsThePerson) {
  book::NamesBuffer person;
  for (int k = 1; k <= book::Memo::kLines; ++k) person.MEMO.set_line(k, "x");
  person.H_PHONE = "(202)555-0147";
  // With every memo line taken the number has nowhere to go, and the refusal must not blank the
  // number already in the field.
  EXPECT_FALSE(store_phone(person, PhoneField::home, "+44 20 7946 0019"));
  EXPECT_EQ(person.H_PHONE.clip(), "(202)555-0147");
}

}  // namespace
}  // namespace kithly::exchange
