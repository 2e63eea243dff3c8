#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/dates.h"
#include "book/records.h"

// The people tests and the benchmark put in NAMES: a person named by the fields that
// matter to them, stored as the names form stores them.
namespace kithly::testing {

// The fields of a NAMES record, in its order, that are typed into the names form.
struct Person {
  std::string full_name = {};  // derived from the names when empty; "-" for none
  std::string fname = {}, mname = {}, lname = {};
  std::string address = {}, address2 = {}, city = {}, state = {}, zip = {};
  base::Date bday = {};  // none when it is no date
  std::string h_phone = {}, w_phone = {};
  std::string phone_1 = {}, phone_label1 = {}, phone_2 = {}, phone_label2 = {};
  std::string category = {}, company = {};
  std::vector<std::pair<int, std::string>> memo = {};  // line number, text
};

// The record of the person with the fields the names form derives: full name, city line
// and birthday month and day.
book::NamesBuffer names_record(const Person& person);

// Stores the person in NAMES, which must be open, through its buffer; the record number.
// The file's error code tells whether it took them.
std::uint32_t add_person(const Person& person);

}  // namespace kithly::testing
