/*
 * Checks how phone numbers are brought into the one form the book's phone fields hold, and where
 * the others go. phone_in_picture either returns that form or nothing; store_phone puts the number
 * in its field or, failing that, in a labelled memo line.
 */
#include "exchange/phone_numbers.h"

#include <gtest/gtest.h>

#include "exchange/memo_text.h"
#include "screen/picture.h"
#include "screen/var.h"

namespace kithly::exchange {
namespace {

TEST(PhoneNumbers, CommonSpellingsOfATenDigitNumberTakeThePicturesForm) {
  // A leading 1, with or without the plus, is dropped: 12025550147 keeps its last ten digits.
  for (const char* spelling :
       {"202-555-0147", "(202) 555-0147", "(202)555-0147", "202.555.0147", "+1 202 555 0147",
        "+1-202-555-0147", "1 202 555 0147", "2025550147", "12025550147"}) {
    std::optional<std::string> stored = phone_in_picture(spelling);
    ASSERT_TRUE(stored) << spelling;
    EXPECT_EQ(*stored, "(202)555-0147") << spelling;
  }
}

TEST(PhoneNumbers, OtherNumbersHaveNoPlaceInThePicture) {
  // Refused are extensions, too few digits, a leading 0, an unclosed bracket, wrong grouping such
  // as 2025-550-147, and the slash as separator.
  for (const char* number :
       {"020 7946 0019", "+44 20 7946 0019", "+33 1 23 45 67 89", "202-555-0147 x12",
        "202-555-0147 ext. 3", "555-0147", "0123456789", "(202 555-0147", "2025-550-147",
        "202/555/0147", "(012)555-0147", ""}) {
    EXPECT_FALSE(phone_in_picture(number)) << number;
  }
}

// What import stores must come back the same through the names form's phone picture.
TEST(PhoneNumbers, TheStoredFormIsOneThePictureKeeps) {
  screen::Picture picture = screen::Picture::pattern("P(<<<)###-####PB");
  for (const char* spelling :
       {"202-555-0147", "+1 999 000 0000", "(800) 555-0100", "( 12)555-0147", "(   )555-0147"}) {
    // Thirteen characters are exactly the length of (202)555-0147. Blanks within the brackets of
    // the area code are accepted too.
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
