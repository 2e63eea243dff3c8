#include "mail_people.h"

#include <cctype>
#include <string>

#include "exchange/memo_labels.h"
#include "failure.h"
#include "people.h"

namespace kithly::bench {

namespace {

// The letters of `name` in lower case, as an address holds them.
std::string address_part(const std::string& name) {
  std::string part;
  for (char c : name)
    if (std::isalnum(static_cast<unsigned char>(c)))
      part += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return part;
}

std::string home_address(const book::NamesBuffer& person, int index) {
  const std::string first = address_part(person.FNAME.clip());
  const std::string last = address_part(person.LNAME.clip());
  if (first.empty() && last.empty()) return "person" + std::to_string(index) + "@example.org";
  return first + (first.empty() || last.empty() ? "" : ".") + last + "@example.org";
}

void add_address(book::NamesBuffer& person, const std::string& address) {
  if (!exchange::add_memo_line(person.MEMO, exchange::labelled_line("E-mail", address)))
    fail("mail people: no room in the memo for " + address);
}

}  // namespace

void for_each_mail_person(int people, const std::function<void(const book::NamesBuffer&)>& person) {
  PeopleGenerator generator;
  book::NamesBuffer buffer;
  for (int i = 0; i < people; ++i) {
    Person p = generator.next();
    static_cast<book::NamesRecord&>(buffer) = p.record;
    buffer.MEMO = p.memo;
    add_address(buffer, home_address(buffer, i));
    const std::string company = address_part(buffer.COMPANY.clip());
    if (i % 5 == 0 && !company.empty())
      add_address(buffer, address_part(buffer.LNAME.clip()) + std::to_string(i) + "@" + company +
                              ".example.com");
    person(buffer);
  }
}

}  // namespace kithly::bench
