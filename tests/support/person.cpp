/*
 * Turns a test's Person into a NAMES record and adds it to the file through the shared buffer
 * book::NAM, copying the typed fields first because the derived ones are made from them.
 */
#include "support/person.h"

#include "book/derived_fields.h"
#include "book/globals.h"
#include "book/program_files.h"

namespace kithly::testing {

book::NamesBuffer names_record(const Person& person) {
  book::NamesBuffer n;
  n.FNAME = person.fname;
  n.MNAME = person.mname;
  n.LNAME = person.lname;
  n.ADDRESS = person.address;
  n.ADDRESS2 = person.address2;
  n.CITY = person.city;
  n.STATE = person.state;
  n.ZIP = person.zip;
  n.BDAY = base::to_day_number(person.bday.year, person.bday.month, person.bday.day);
  n.H_PHONE = person.h_phone;
  n.W_PHONE = person.w_phone;
  n.PHONE_1 = person.phone_1;
  n.PHONE_LABEL1 = person.phone_label1;
  n.PHONE_2 = person.phone_2;
  n.PHONE_LABEL2 = person.phone_label2;
  n.CATEGORY = person.category;
  n.COMPANY = person.company;
  for (const auto& [line, text] : person.memo) n.MEMO.set_line(line, text);
  book::derive_full_name(n);
  // Comes after derive_full_name so that a given name wins: empty keeps the derived one, "-"
  // stores none.
  if (!person.full_name.empty()) n.FULL_NAME = person.full_name == "-" ? "" : person.full_name;
  book::derive_csz(n);
  book::derive_birthday_fields(n);
  return n;
}

std::uint32_t add_person(const Person& person) {
  // Replaces whatever NAM held, so a record being edited there is lost.
  book::NAM = names_record(person);
  book::NAMES().add();
  return book::NAMES().pointer();
}

}  // namespace kithly::testing
