#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "book/records.h"
#include "store/committed_read.h"

// Looking people up from the shell and from mail programs. TEXT is UTF-8 and matched
// without regard to case, in any script.
namespace kithly::exchange {

// TEXT as it is looked for. The book holds code page 437, so TEXT is first written in its
// letters as an import stores a name (ΣΟΦΊΑ as SOPHIA, İZMİR as IZMIR); both sides are then
// case-folded in full (MÜLLER finds Müller, WEISS finds Weiß).
class SearchText {
 public:
  explicit SearchText(std::string_view utf8);
  // Whether the UTF-8 `text` holds it.
  bool found_in(std::string_view text) const;
  // Whether `text`, in the book's code page 437, holds it.
  bool found_in_book_text(std::string_view text) const;

 private:
  std::string folded_;
};

// The person's lines for a mail program's address query, "address<TAB>name<TAB>company or
// category", one for each e-mail address, when TEXT is in the name, company, category or
// one of the addresses; none otherwise.
std::vector<std::string> query_lines(const book::NamesBuffer& person, const SearchText& text);

// The people query_lines() gives lines for, told as the first pass over the book meets their
// records and memos, so that only they are read again.
store::CommittedFilter query_filter(const SearchText& text);

// Whether TEXT is in any field or memo line of the person.
bool mentions(const book::NamesBuffer& person, const SearchText& text);
// "name<TAB>phones<TAB>city", the phones each with what it is: "(202)555-0147 home".
std::string find_line(const book::NamesBuffer& person);

}  // namespace kithly::exchange
