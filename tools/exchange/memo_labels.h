#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "book/records.h"

// Facts that the record has no field for live in the memo as labelled lines, one fact a
// line: "E-mail: anne@example.org", "Mobile: +44 7700 900123", "Web: https://example.org".
// The label is matched without regard to case.
namespace kithly::exchange {

struct LabelledLine {
  std::string label;
  std::string value;
};

// The label and value of "Label: value": a label of letters, digits, blanks, hyphens and
// apostrophes of at most 24 characters starting with a letter, a colon, a blank and a
// value that is not blank; nullopt for any other line.
std::optional<LabelledLine> labelled(std::string_view line);
// "Label: value".
std::string labelled_line(std::string_view label, std::string_view value);

// The facts whose labels the exchange formats know. "E-mail", "Email" and "Mail" are all
// e-mail.
enum class MemoFact {
  email,
  mobile,
  phone,
  home_phone,
  work_phone,
  fax,
  pager,
  web,
  nickname,
  country,
  title,
  other
};
MemoFact memo_fact(std::string_view label);
// The label written for a fact: "E-mail", "Mobile", "Phone", ...; empty for `other`.
std::string_view memo_label(MemoFact fact);

// The values of the memo's lines of one fact, in memo order.
std::vector<std::string> memo_facts(const book::Memo& memo, MemoFact fact);
std::vector<std::string> email_addresses(const book::Memo& memo);

// Puts `line` after the last line in use; false, with the memo unchanged, when the memo
// is full or the line longer than a memo line.
bool add_memo_line(book::Memo& memo, std::string_view line);

}  // namespace kithly::exchange
