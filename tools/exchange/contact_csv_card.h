#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "exchange/vcard_reader.h"

// The pieces a row of a contacts export is turned into a vCard 4.0 card with: the row's
// values looked up by column name, each column marked as it is taken, and the card's
// properties; every column no property took and whose value is not blank is kept as
// X-CSV (kept_csv_column.h), so that nothing of the row is lost.
namespace kithly::exchange {

class ContactRow {
 public:
  explicit ContactRow(std::vector<std::string> header);

  // The next row: its values in the header's order.
  void start(const std::vector<std::string>& fields, std::size_t line);
  std::size_t line() const { return line_; }

  // The value of the column named `column` (without regard to case) with the blanks
  // around it left out; "" when the header has no such column. The column is taken.
  std::string take(std::string_view column);
  // The same without taking the column.
  std::string peek(std::string_view column) const;
  // Takes the column, as empty, when its value is `nothing` (without regard to case): what an
  // export writes in a column it has nothing for, such as Outlook's "0/0/00".
  void drop(std::string_view column, std::string_view nothing);
  // The numbers N of the header's columns named "<kind> N - ...", from the lowest.
  std::vector<int> numbers(std::string_view kind) const;
  // Whether a row has a value for each column, and none beyond them that is not blank.
  bool fits_header(const std::vector<std::string>& fields) const;

  // The columns not taken whose values are not blank, as X-CSV, in the header's order.
  std::vector<VcardProperty> left_over() const;

 private:
  std::vector<std::string> header_;
  std::unordered_map<std::string, std::size_t> columns_;       // by name in lower case
  std::unordered_map<std::string, std::vector<int>> numbers_;  // by kind in lower case
  const std::vector<std::string>* fields_ = nullptr;
  std::vector<bool> taken_;
  std::vector<bool> dropped_;  // what the export writes for nothing
  std::size_t line_ = 0;
};

// What an export says of a phone number, an address, an e-mail address or a web page.
struct ValueKind {
  std::string types;  // the TYPE parameter: "home", "work,fax"; empty for none
  std::string label;  // a free label, written as itemN.X-ABLabel; empty for none
  bool preferred = false;
};

// A card built property by property. The name comes first: N when the row gives a part of
// a name, and FN as the row gives it, else made of the names, else the company, phone or
// e-mail address.
class ContactCard {
 public:
  explicit ContactCard(std::size_t line) : line_(line) {}

  // The parts of the name, unescaped; any may be empty.
  void name(std::string family, std::string given, std::string middle, std::string prefix,
            std::string suffix);
  // The name to show, as the row gives it.
  void full_name(std::string text);
  void organization(std::string_view company, std::string_view department);

  // A text value (escaped here); nothing when it is empty.
  void text(std::string_view property, std::string_view value,
            std::vector<std::pair<std::string, std::string>> parameters = {});
  // A value written as it is: a date, a URI or a structured value already escaped.
  void written(std::string_view property, std::string value,
               std::vector<std::pair<std::string, std::string>> parameters = {});
  // A value with what the export says of it; nothing when it is empty.
  void typed(std::string_view property, std::string value, const ValueKind& kind,
             std::vector<std::pair<std::string, std::string>> parameters = {});
  void phone(std::string_view number, const ValueKind& kind);
  void email(std::string_view address, const ValueKind& kind);
  // `street` may hold several lines; `formatted` is the whole address as the export laid it
  // out, kept as the LABEL parameter (or as the street when the parts are all empty).
  void address(const ValueKind& kind, std::string_view po_box, std::string_view extended,
               std::string_view street, std::string_view city, std::string_view region,
               std::string_view code, std::string_view country, std::string_view formatted = "");
  // A date (contact_csv_dates.h) as BDAY or ANNIVERSARY; a value that is not one is kept as
  // text.
  void date(std::string_view property, std::string_view value);
  void categories(const std::vector<std::string>& names);
  void add(VcardProperty property);

  // Whether the row gave a name, a company or a phone number: a row without any is no one.
  bool names_someone() const { return named_ || !company_.empty() || has_phone_; }
  Vcard card() const;

 private:
  std::size_t line_;
  std::vector<std::string> name_parts_;  // family, given, middle, prefix, suffix
  bool named_ = false;                   // by a name part or the name to show
  std::string full_name_, company_, first_phone_, first_email_;
  bool has_phone_ = false;
  std::size_t labels_ = 0;  // the itemN groups given
  std::vector<VcardProperty> properties_;
};

// The values of a cell that holds several, as Google's export writes them: "a ::: b".
std::vector<std::string> several_values(std::string_view cell);

}  // namespace kithly::exchange
