/*
 * Makes up people by drawing from pools of names that the constructor builds out of syllables. The
 * pools and the people use one random engine, so a seed fixes the whole sequence, and one draw
 * more or less changes whatever comes after it. That includes random_last_name: calling it between
 * two people alters the second. A finished person passes through the same record building as the
 * test support's people before it is returned.
 */
#include "people.h"

#include <algorithm>
#include <cctype>

#include "base/dates.h"
#include "book/derived_fields.h"
#include "support/person.h"

namespace kithly::bench {

namespace {

const char* const kSyllables[] = {"an",   "ber", "cor", "dal", "el",  "fin", "gar", "hol",
                                  "in",   "jor", "kel", "lin", "mar", "nor", "os",  "per",
                                  "quin", "ros", "sal", "tor", "ul",  "ven", "wil", "yor"};
const char* const kCategories[] = {"FAMILY", "FRIENDS", "WORK",       "DOCTORS",
                                   "SCHOOL", "CLUB",    "NEIGHBOURS", "SUPPLIERS"};

// The syllables mar, lin and os make Marlinos. Nothing prevents the same name from coming up twice
// in a pool. The longest syllable has 4 letters, so the four of a company name reach 16 at most
// and stay within its width of 25.
std::vector<std::string> make_names(std::mt19937& random, std::size_t count, int syllables,
                                    std::size_t width) {
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kSyllables) - 1);
  std::vector<std::string> names;
  while (names.size() < count) {
    std::string name;
    for (int i = 0; i < syllables; ++i) name += kSyllables[pick(random)];
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    names.push_back(name.substr(0, width));
  }
  return names;
}

// A North American number as the phone fields store it: the area code starts with 2 to 9,
// so that the field's picture keeps it as it is.
std::string phone(std::mt19937& random) {
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> first_digit(2, 9);
  // The gaps are positions 1 to 3, 5 to 7 and 9 to 12; the brackets and the hyphen between them
  // stay.
  std::string text = "(   )   -    ";
  text[1] = static_cast<char>('0' + first_digit(random));
  for (std::size_t i : {2, 3, 5, 6, 7, 9, 10, 11, 12})
    text[i] = static_cast<char>('0' + digit(random));
  return text;
}

}  // namespace

PeopleGenerator::PeopleGenerator(std::uint32_t seed) : random_(seed) {
  last_names_ = make_names(random_, 20000, 3, 20);
  first_names_ = make_names(random_, 2000, 2, 10);
  companies_ = make_names(random_, 3000, 4, 25);
  cities_ = make_names(random_, 500, 3, 15);
}

std::string PeopleGenerator::pick_name(const std::vector<std::string>& pool) {
  // Skewed towards the front of the pool so that many people share a name.
  std::uniform_real_distribution<double> u(0.0, 1.0);
  double x = u(random_);
  // Squaring pulls the picks forward: 0.5 becomes 0.25, so half of them fall in the first quarter,
  // the first 5,000 of 20,000 last names.
  auto index = static_cast<std::size_t>(x * x * static_cast<double>(pool.size()));
  // Rounding could bring the index up to the pool's size, one past the last name.
  return pool[std::min(index, pool.size() - 1)];
}

std::string PeopleGenerator::mixed_case(std::string name) {
  std::uniform_int_distribution<int> percent(0, 99);
  // Of 100 values, 10 give capitals, 10 give small letters and 80 leave the name as it is.
  int p = percent(random_);
  if (p < 10) {
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  } else if (p < 20) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return name;
}

std::string PeopleGenerator::random_last_name() {
  return mixed_case(pick_name(last_names_));
}

Person PeopleGenerator::next() {
  std::uniform_int_distribution<int> percent(0, 99);
  testing::Person p;
  // The draw runs from 0 to 99, so about one person in 100 has neither a last nor a first name.
  if (percent(random_) >= 1) {
    p.lname = mixed_case(pick_name(last_names_));
    p.fname = mixed_case(pick_name(first_names_));
  }
  if (percent(random_) < 30)
    p.mname = std::string(1, static_cast<char>('A' + percent(random_) % 26));
  p.address = std::to_string(1 + percent(random_) * 7) + " " + pick_name(last_names_) + " Street";
  if (percent(random_) < 20) p.address2 = "Apartment " + std::to_string(percent(random_));
  p.city = pick_name(cities_);
  p.state = "IL";
  // From 60000 to 60000 + 99 * 97 = 69603, so there are five digits in every case.
  p.zip = std::to_string(60000 + percent(random_) * 97);
  if (percent(random_) < 80) {
    std::uniform_int_distribution<std::int32_t> day(base::to_day_number(1930, 1, 1),
                                                    base::to_day_number(2020, 12, 31));
    p.bday = base::from_day_number(day(random_));
    // 1900 was not a leap year, so a 29 February from another year would not exist in it. Holding
    // the day to 28 fits any month.
    if (percent(random_) < 3) p.bday = {1900, p.bday.month, std::min(p.bday.day, 28)};
  }
  p.h_phone = phone(random_);
  if (percent(random_) < 60) p.w_phone = phone(random_);
  if (percent(random_) < 20) {
    p.phone_1 = phone(random_);
    p.phone_label1 = "mobile";
  }
  p.category = kCategories[percent(random_) % std::size(kCategories)];
  if (percent(random_) < 70) p.company = mixed_case(pick_name(companies_));
  if (percent(random_) < 10)
    p.memo = {{1, "Met at the " + pick_name(cities_) + " meeting."},
              {2, "Prefers calls in the evening."}};
  book::NamesBuffer buffer = testing::names_record(p);
  // Has to come before the return, which copies the record out of the buffer.
  book::mark_category_accepted(buffer);
  // Only the record part of the buffer fits into the result, so the memo travels beside it as
  // text, empty if the person has none.
  return {buffer, p.memo.empty() ? "" : buffer.MEMO.str()};
}

}  // namespace kithly::bench
