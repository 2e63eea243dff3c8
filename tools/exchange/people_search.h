#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "book/records.h"

// Looking people up from the shell and from mail programs. TEXT is UTF-8 and matched
// without regard to case.
namespace kithly::exchange {

// The person's lines for a mail program's address query, "address<TAB>name<TAB>company or
// category", one for each e-mail address, when TEXT is in the name, company, category or
// one of the addresses; none otherwise.
std::vector<std::string> query_lines(const book::NamesBuffer& person, std::string_view text);

// Whether TEXT is in any field or memo line of the person.
bool mentions(const book::NamesBuffer& person, std::string_view text);
// "name<TAB>phones<TAB>city", the phones each with what it is: "(202)555-0147 home".
std::string find_line(const book::NamesBuffer& person);

}  // namespace kithly::exchange
