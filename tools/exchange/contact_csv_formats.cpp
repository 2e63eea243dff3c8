#include "exchange/contact_csv_formats.h"

#include <algorithm>
#include <array>

#include "exchange/csv.h"

namespace kithly::exchange {

namespace {

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_column(std::string_view a, std::string_view b) {
  auto trim = [](std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
  };
  a = trim(a);
  b = trim(b);
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return lower(x) == lower(y); });
}

// The columns that every export of a format has and the others lack; the first format whose
// columns are all there is the file's. Thunderbird's and Google's newer set share their name
// columns with Outlook's, so their own columns tell them apart.
struct Signature {
  ContactCsvFormat format;
  std::array<std::string_view, 4> columns;  // empty ones left out
};
constexpr std::array<Signature, 4> kSignatures{{
    {ContactCsvFormat::thunderbird, {"First Name", "Last Name", "Display Name", "Primary Email"}},
    {ContactCsvFormat::google, {"First Name", "Last Name", "Labels", ""}},
    {ContactCsvFormat::outlook, {"First Name", "Last Name", "E-mail Address", ""}},
    {ContactCsvFormat::google_older, {"Name", "Given Name", "Family Name", "Group Membership"}},
}};

}  // namespace

std::optional<ContactCsvFormat> contact_csv_format(const std::vector<std::string>& header) {
  for (const Signature& signature : kSignatures) {
    bool all = true;
    for (std::string_view column : signature.columns)
      all = all && (column.empty() ||
                    std::any_of(header.begin(), header.end(), [column](const std::string& name) {
                      return same_column(name, column);
                    }));
    if (all) return signature.format;
  }
  return std::nullopt;
}

std::optional<ContactCsvFormat> contact_csv_format_of(std::string_view text) {
  CsvReader reader(text);
  CsvRow header;
  if (reader.next(header) != CsvReader::Result::row) return std::nullopt;
  return contact_csv_format(header.fields);
}

std::string_view format_name(ContactCsvFormat format) {
  switch (format) {
    case ContactCsvFormat::google_older:
      return "Google Contacts CSV (the older header)";
    case ContactCsvFormat::google:
      return "Google Contacts CSV";
    case ContactCsvFormat::outlook:
      return "Outlook CSV";
    case ContactCsvFormat::thunderbird:
      return "Thunderbird CSV";
    case ContactCsvFormat::abook:
      return "abook's csv export";
  }
  return "";
}

const std::vector<std::string>& abook_csv_columns() {
  static const std::vector<std::string> columns = {"name", "email", "phone", "notes", "nick"};
  return columns;
}

}  // namespace kithly::exchange
