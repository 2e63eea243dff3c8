#include "exchange/phone_numbers.h"

#include <vector>

#include "exchange/memo_labels.h"

namespace kithly::exchange {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The runs of digits of `text` and whether it holds only digits, blanks, '-', '.', and
// one pair of parentheses around the first run.
bool digit_groups(std::string_view text, std::vector<std::string>& groups) {
  // No digit may come before the opening parenthesis, so "(202) 555-0147" passes and "202 (555)
  // 0147" does not. A blank, dash or dot inside the parentheses is refused too.
  bool open = false, parenthesised = false;
  std::string run;
  // Separators in a row, or one at the start, add no empty group.
  auto end_run = [&] {
    if (!run.empty()) groups.push_back(run);
    run.clear();
  };
  for (char c : text) {
    if (is_digit(c)) {
      run += c;
    } else if (c == ' ' || c == '-' || c == '.') {
      if (open) return false;
      end_run();
    } else if (c == '(' && !parenthesised && run.empty() && groups.empty()) {
      open = parenthesised = true;
    } else if (c == ')' && open && !run.empty()) {
      open = false;
      end_run();
    } else {
      return false;
    }
  }
  end_run();
  return !open;
}

// A number as the phone fields show and store it, "(202)555-0147" or, with the leading
// zeros of the area code blank, "( 12)555-0147".
bool is_stored_form(std::string_view number) {
  // '<' takes a digit or a leading blank, '#' any digit, and the other characters stand for
  // themselves. "( 12)555-0147" passes; "(012)555-0147" does not, as a leading zero must be blank.
  const std::string_view shape = "(<<<)###-####";
  if (number.size() != shape.size()) return false;
  bool leading = true;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    char c = number[i];
    if (shape[i] == '<') {
      if (leading && c == ' ') continue;
      if (!is_digit(c) || (leading && c == '0')) return false;
      leading = false;
    } else if (shape[i] == '#' ? !is_digit(c) : c != shape[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<std::string> phone_in_picture(std::string_view number) {
  if (is_stored_form(number)) return std::string(number);
  bool country_code = number.starts_with("+1");
  if (country_code) number.remove_prefix(2);
  if (!country_code && number.starts_with('+')) return std::nullopt;
  std::vector<std::string> groups;
  if (!digit_groups(number, groups) || groups.empty()) return std::nullopt;
  if (groups.size() == 1 && groups[0].size() == 11 && groups[0][0] == '1' && !country_code)
    groups[0].erase(0, 1);
  else if (groups.size() == 4 && groups[0] == "1" && !country_code)
    groups.erase(groups.begin());
  std::string digits;
  for (const std::string& group : groups) digits += group;
  bool grouped = groups.size() == 1 || (groups.size() == 3 && groups[0].size() == 3 &&
                                        groups[1].size() == 3 && groups[2].size() == 4);
  // Neither a North American area code nor its exchange starts with 0 or 1: any other
  // number is kept as it was given, never made a wrong one.
  if (!grouped || digits.size() != 10 || digits[0] < '2' || digits[3] < '2') return std::nullopt;
  return "(" + digits.substr(0, 3) + ")" + digits.substr(3, 3) + "-" + digits.substr(6);
}

std::optional<PhoneField> phone_field_named(std::string_view field_name) {
  if (field_name == "H_PHONE") return PhoneField::home;
  if (field_name == "W_PHONE") return PhoneField::work;
  if (field_name == "PHONE_1") return PhoneField::first;
  if (field_name == "PHONE_2") return PhoneField::second;
  return std::nullopt;
}

std::string phone_memo_label(const book::NamesRecord& person, PhoneField field) {
  switch (field) {
    case PhoneField::home:
      return "Home phone";
    case PhoneField::work:
      return "Work phone";
    case PhoneField::first:
      return person.PHONE_LABEL1.blank() ? "Phone" : person.PHONE_LABEL1.clip();
    case PhoneField::second:
      return person.PHONE_LABEL2.blank() ? "Phone" : person.PHONE_LABEL2.clip();
  }
  return "Phone";
}

bool store_phone(book::NamesBuffer& person, PhoneField field, std::string_view number) {
  base::Text<13>& stored = field == PhoneField::home    ? person.H_PHONE
                           : field == PhoneField::work  ? person.W_PHONE
                           : field == PhoneField::first ? person.PHONE_1
                                                        : person.PHONE_2;
  if (number.empty()) {
    stored = "";
    return true;
  }
  if (std::optional<std::string> fitted = phone_in_picture(number)) {
    stored = *fitted;
    return true;
  }
  // The memo line is added before the field is blanked: when there is no room, the field still
  // holds its old number.
  if (!add_memo_line(person.MEMO, labelled_line(phone_memo_label(person, field), number)))
    return false;
  stored = "";
  return true;
}

}  // namespace kithly::exchange
