#include "exchange/names_csv.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

#include "base/code_page_437.h"
#include "base/dates.h"
#include "book/derived_fields.h"
#include "exchange/csv.h"
#include "exchange/memo_labels.h"
#include "exchange/memo_text.h"
#include "exchange/phone_numbers.h"
#include "exchange/transliteration.h"

namespace kithly::exchange {

namespace {

constexpr const char* kMemoColumn = "MEMO";
// A birthday without a year is stored in the year 1900, which has no 29 February: that one
// is kept in the memo, and the field stays empty.
constexpr std::string_view kLeapDayWithoutYear = "--02-29";

// Only trailing blanks go; leading ones are kept and count towards the width of the field.
std::string clip(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return std::string(text.substr(0, end));
}

// A birthday without a year comes out with its stored year, as 1900-05-17, which parse_date reads
// back to the same day.
std::string date_text(std::int32_t day_number) {
  if (day_number == 0) return "";
  base::Date date = base::from_day_number(day_number);
  if (date.year == 0) return std::to_string(day_number);  // not a date: kept as it stands
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

// YYYY-MM-DD, or --MM-DD for a birthday whose year is unknown, stored as year 1900.
std::optional<std::int32_t> parse_date(std::string_view text) {
  if (text.empty()) return 0;
  // "--05-17" loses its first hyphen and becomes "1900-05-17", which then passes through the
  // checks below.
  if (text.size() == 7 && text.starts_with("--"))
    return parse_date("1900" + std::string(text.substr(1)));
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int parts[3] = {};
  const std::pair<std::size_t, std::size_t> spans[3] = {{0, 4}, {5, 2}, {8, 2}};
  for (int i = 0; i < 3; ++i) {
    std::string_view digits = text.substr(spans[i].first, spans[i].second);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), parts[i]);
    // from_chars accepts a minus sign and stops quietly at the first character that is no digit,
    // so both are tested: "1984--5-17" has its hyphens in place but is refused for the month "-5".
    if (ec != std::errc() || end != digits.data() + digits.size() || digits[0] == '-' ||
        digits[0] == '+')
      return std::nullopt;
  }
  std::int32_t day = base::to_day_number(parts[0], parts[1], parts[2]);
  // Day number 0 is kept for an empty birthday, so here it can only mean that the three numbers
  // make no date.
  if (day == 0) return std::nullopt;
  return day;
}

// Empty text counts as 0. The whole text must be used up and the number must fit Int, so "12a" is
// refused, and so is "40000" for a 16-bit field.
template <typename Int>
std::optional<Int> parse_integer(std::string_view text) {
  if (text.empty()) return Int{0};
  Int value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Changes a to z alone; accented CP437 letters stay as they are.
void upper_case(std::string& text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    if (up(a[i]) != up(b[i])) return false;
  }
  return true;
}

// What each column of the file holds: a field of the record, or the memo.
struct Column {
  std::string name;
  std::optional<std::size_t> field;  // index in names_def().fields; none for the memo
  bool ignored = false;              // not a field of NAMES, and left out
};

class RowReader {
 public:
  RowReader(const std::vector<Column>& columns, const NamesCsvOptions& options,
            std::vector<ImportError>& errors)
      : columns_(columns), options_(options), errors_(errors) {
    conversion_.note_changes = static_cast<bool>(options.changed);
  }

  // The person of one row, or nullopt after adding the row's errors.
  std::optional<book::NamesBuffer> read(const CsvRow& row) {
    line_ = row.line;
    failed_ = false;
    phones_.clear();
    leap_day_column_.reset();
    unknown_.clear();
    if (row.fields.size() != columns_.size()) {
      error(0, "the row has " + std::to_string(row.fields.size()) + " values, the header " +
                   std::to_string(columns_.size()));
      return std::nullopt;
    }
    book::NamesBuffer person;
    for (std::size_t c = 0; c < columns_.size(); ++c) {
      if (columns_[c].ignored) {
        if (row.fields[c].find_first_not_of(" \t\r\n") != std::string::npos)
          unknown_.push_back({columns_[c].name, row.fields[c]});
        continue;
      }
      if (columns_[c].field) {
        set_field(person, c, *columns_[c].field, row.fields[c]);
      } else {
        set_memo(person, c, row.fields[c]);
      }
    }
    if (failed_) return std::nullopt;
    place_phones(person);
    place_leap_day(person);
    if (failed_) return std::nullopt;
    book::NamesBuffer derived = person;
    book::derive_all_fields(derived);
    for (const book::DerivedField& field : book::disagreeing_fields(person))
      if (std::optional<std::size_t> c = given_column(field.name))
        error(*c + 1, "disagrees with " + std::string(field.sources) + ", which give" +
                          (field.sources.find(' ') == std::string_view::npos ? "s" : "") + " \"" +
                          value_of(derived, field.name) + "\"");
    if (failed_) return std::nullopt;
    return derived;
  }

  // The values of the last row read in columns that are not fields of NAMES.
  const std::vector<UnknownValue>& unknown() const { return unknown_; }

 private:
  // `column` counts from 1, with 0 for the whole row, so callers holding an index pass c + 1.
  // Setting failed_ is what makes read give up the row.
  void error(std::size_t column, std::string message) {
    ImportError e;
    e.line = line_;
    e.column = column;
    if (column > 0) e.column_name = columns_[column - 1].name;
    e.message = std::move(message);
    errors_.push_back(std::move(e));
    failed_ = true;
  }

  std::optional<std::string> to_cp437(std::size_t c, std::string_view value) {
    std::string problem;
    std::optional<std::string> bytes = exchange::to_cp437(value, conversion_, problem);
    if (!bytes) error(c + 1, problem);
    for (const std::string& change : conversion_.changes)
      options_.changed(ImportError{line_, c + 1, columns_[c].name, change}.text());
    conversion_.changes.clear();
    return bytes;
  }

  void set_field(book::NamesBuffer& person, std::size_t c, std::size_t f, std::string_view value) {
    const store::FieldDef& def = book::names_def().fields[f];
    auto* bytes = reinterpret_cast<char*>(static_cast<book::NamesRecord*>(&person)) + def.offset;
    if (def.type == base::FieldType::text) {
      std::optional<std::string> text = to_cp437(c, value);
      if (!text) return;
      std::string clipped = clip(*text);
      if (std::optional<PhoneField> phone = phone_field_named(def.name)) {
        phones_.push_back({*phone, c + 1, clipped});
        return;
      }
      if (clipped.size() > def.width) {
        error(c + 1, "longer than its " + std::to_string(def.width) + " characters");
        return;
      }
      if (def.name == "CATEGORY") upper_case(clipped);
      std::fill_n(bytes, def.width, ' ');
      std::copy(clipped.begin(), clipped.end(), bytes);
    } else if (def.name == "BDAY") {
      if (value == kLeapDayWithoutYear) {
        leap_day_column_ = c + 1;
        return;
      }
      std::optional<std::int32_t> day = parse_date(value);
      if (!day) {
        error(c + 1,
              "not a date from 1801-01-01 to 2099-12-31 written YYYY-MM-DD, or --MM-DD without a "
              "year");
        return;
      }
      base::Long stored(*day);
      std::copy_n(stored.bytes.data(), sizeof stored, bytes);
    } else if (def.type == base::FieldType::short_int) {
      std::optional<std::int16_t> number = parse_integer<std::int16_t>(value);
      if (!number) {
        error(c + 1, "not a whole number from -32768 to 32767");
        return;
      }
      base::Short stored(*number);
      std::copy_n(stored.bytes.data(), sizeof stored, bytes);
    } else {
      std::optional<std::int32_t> number = parse_integer<std::int32_t>(value);
      if (!number) {
        error(c + 1, "not a whole number");
        return;
      }
      base::Long stored(*number);
      std::copy_n(stored.bytes.data(), sizeof stored, bytes);
    }
  }

  void set_memo(book::NamesBuffer& person, std::size_t c, std::string_view value) {
    std::vector<std::string> lines;
    for (const std::string& line : split_lines(value)) {
      std::optional<std::string> text = to_cp437(c, line);
      if (!text) return;
      lines.push_back(std::move(*text));
    }
    // Wrapping follows the conversion because the width of a memo line counts CP437 bytes, not
    // UTF-8 ones.
    lines = wrap_memo_lines(lines);
    // Counted after wrapping, which can add lines; set_memo_lines would drop the surplus silently.
    if (lines.size() > static_cast<std::size_t>(book::Memo::kLines)) {
      error(c + 1, "the memo has " + std::to_string(lines.size()) + " lines, more than " +
                       std::to_string(book::Memo::kLines));
      return;
    }
    set_memo_lines(person.MEMO, lines);
  }

  // After the memo and the phone labels: a number the phone picture would change goes to
  // a memo line.
  void place_phones(book::NamesBuffer& person) {
    for (const GivenPhone& phone : phones_)
      if (!store_phone(person, phone.field, phone.number))
        error(phone.column,
              "not a number of the form (999)999-9999, and the memo has no room for it");
  }

  void place_leap_day(book::NamesBuffer& person) {
    if (leap_day_column_ &&
        !add_memo_line(person.MEMO, labelled_line("Birthday", kLeapDayWithoutYear)))
      error(*leap_day_column_,
            "29 February without a year is kept in the memo as \"Birthday: --02-29\", and the "
            "memo has no room for it");
  }

  // The index found counts from 0. The memo and ignored columns have no field and are passed over.
  std::optional<std::size_t> given_column(std::string_view name) const {
    for (std::size_t c = 0; c < columns_.size(); ++c)
      if (columns_[c].field && book::names_def().fields[*columns_[c].field].name == name) return c;
    return std::nullopt;
  }

  static std::string value_of(const book::NamesBuffer& person, std::string_view name) {
    const std::vector<store::FieldDef>& fields = book::names_def().fields;
    // names_csv_values keeps the order of the fields, so one index serves both, and the message
    // shows the value just as the file would have to spell it.
    for (std::size_t f = 0; f < fields.size(); ++f)
      if (fields[f].name == name) return names_csv_values(person)[f];
    return "";
  }

  // A phone number waiting for place_phones: `column` counts from 1, and `number` is already in
  // CP437 without trailing blanks.
  struct GivenPhone {
    PhoneField field;
    std::size_t column;
    std::string number;
  };

  const std::vector<Column>& columns_;
  const NamesCsvOptions& options_;
  std::vector<ImportError>& errors_;
  TextConversion conversion_;
  std::vector<GivenPhone> phones_;
  std::optional<std::size_t> leap_day_column_;
  std::vector<UnknownValue> unknown_;
  std::size_t line_ = 0;
  bool failed_ = false;
};

// The columns of the header row; errors for unknown names, and one for each name that is
// repeated, however often, so that the errors never outgrow the header.
std::vector<Column> read_header(const CsvRow& header, const NamesCsvOptions& options,
                                std::vector<ImportError>& errors,
                                std::vector<std::string>& unknown_columns) {
  std::vector<Column> columns;
  const std::vector<store::FieldDef>& fields = book::names_def().fields;
  struct Naming {
    std::size_t first_column = 0;
    std::size_t times = 0;
    std::size_t error = 0;  // in `errors`, once named again
  };
  std::vector<Naming> namings(fields.size() + 1);  // the memo after the fields
  for (std::size_t c = 0; c < header.fields.size(); ++c) {
    const std::string& name = header.fields[c];
    Column column{name, std::nullopt};
    std::optional<std::size_t> naming;
    if (same_name(name, kMemoColumn)) naming = fields.size();
    for (std::size_t f = 0; f < fields.size() && !naming; ++f) {
      if (same_name(name, fields[f].name)) {
        column.field = f;
        naming = f;
      }
    }
    auto fail = [&](std::string message) {
      errors.push_back({header.line, c + 1, name, std::move(message)});
    };
    if (!naming && options.ignore_unknown) {
      column.ignored = true;
      unknown_columns.push_back(name);
    } else if (!naming) {
      fail("not a column of NAMES");
    } else if (Naming& n = namings[*naming]; ++n.times == 1) {
      n.first_column = c + 1;
    } else if (n.times == 2) {
      n.error = errors.size();
      fail("the column is named twice (first as column " + std::to_string(n.first_column) + ")");
    }
    columns.push_back(std::move(column));
  }
  for (const Naming& n : namings)
    if (n.times > 2)
      errors[n.error].message = "the column is named " + std::to_string(n.times) +
                                " times (first as column " + std::to_string(n.first_column) + ")";
  // A file of another program: one error for its header rather than one for each column.
  if (std::none_of(namings.begin(), namings.end(), [](const Naming& n) { return n.times > 0; })) {
    errors.clear();
    unknown_columns.clear();
    errors.push_back({header.line, 0, "",
                      "no column is a field of NAMES (LNAME, FNAME, ...), and the header is not "
                      "that of a contacts export that import knows"});
  }
  return columns;
}

}  // namespace

std::vector<std::string> names_csv_header() {
  std::vector<std::string> header;
  for (const store::FieldDef& f : book::names_def().fields) header.push_back(f.name);
  header.push_back(kMemoColumn);
  return header;
}

std::vector<std::string> names_csv_values(const book::NamesBuffer& person) {
  std::vector<std::string> values;
  names_csv_values(person, values);
  return values;
}

void names_csv_values(const book::NamesBuffer& person, std::vector<std::string>& values) {
  const std::vector<store::FieldDef>& fields = book::names_def().fields;
  // One value per field and the memo last, matching names_csv_header. The strings are cleared
  // rather than replaced, so their storage can be used again.
  values.resize(fields.size() + 1);
  auto* bytes = reinterpret_cast<const char*>(static_cast<const book::NamesRecord*>(&person));
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const store::FieldDef& f = fields[i];
    std::string_view raw(bytes + f.offset, f.width);
    std::string& value = values[i];
    value.clear();
    if (f.type == base::FieldType::text) {
      while (!raw.empty() && raw.back() == ' ') raw.remove_suffix(1);
      base::append_cp437_as_utf8(value, raw);
    } else if (f.name == "BDAY") {
      value = date_text(person.BDAY);
    } else if (f.type == base::FieldType::short_int) {
      base::Short number;
      std::copy_n(raw.data(), sizeof number, number.bytes.data());
      value = std::to_string(number.get());
    } else {
      base::Long number;
      std::copy_n(raw.data(), sizeof number, number.bytes.data());
      value = std::to_string(number.get());
    }
  }
  std::string& memo = values.back();
  memo.clear();
  std::vector<std::string> lines = memo_lines(person.MEMO);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The break goes between lines only, so the memo does not end in one; empty lines in the
    // middle are kept.
    if (i > 0) memo += "\r\n";
    base::append_cp437_as_utf8(memo, lines[i]);
  }
}

std::string ImportError::text() const {
  std::string out = "line " + std::to_string(line);
  if (column > 0) {
    out += ", column " + std::to_string(column);
    if (!column_name.empty()) out += " (" + column_name + ")";
  }
  return out + ": " + message;
}

NamesCsvOutcome read_names_csv(
    TextSource& csv, const NamesCsvOptions& options,
    const std::function<void(const book::NamesBuffer&, std::size_t line,
                             const std::vector<UnknownValue>& unknown)>& take,
    const std::function<void(std::string_view)>& left_out_text) {
  NamesCsvOutcome outcome;
  // The errors beyond those kept are only counted.
  auto keep = [&outcome](std::vector<ImportError>& more) {
    for (ImportError& e : more)
      if (outcome.errors.size() < NamesCsvOutcome::kErrorsKept)
        outcome.errors.push_back(std::move(e));
      else
        ++outcome.errors_left_off;
    more.clear();
  };
  CsvReader reader(csv);
  CsvRow row;
  CsvReader::Result result = reader.next(row);
  std::vector<ImportError> errors;
  std::vector<Column> columns;
  if (result == CsvReader::Result::end && csv.failure().empty())
    errors.push_back({1, 0, "", "the file has no header row"});
  else if (result == CsvReader::Result::error)
    errors.push_back({reader.error_line(), reader.error_column(), "", reader.error_message()});
  else if (result == CsvReader::Result::row)
    columns = read_header(row, options, errors, outcome.unknown_columns);
  if (result != CsvReader::Result::row || !errors.empty()) {
    outcome.header_refused = !errors.empty();
    keep(errors);
    return outcome;
  }
  // The rows left out make a file of their own, under the same header.
  std::string header_text;
  if (left_out_text)
    reader.pass_text([&header_text](std::string_view text) { header_text += text; });
  auto leave_out = [&] {
    ++outcome.rows_left_out;
    if (!left_out_text) return;
    if (outcome.rows_left_out == 1) left_out_text(header_text);
    reader.pass_text(left_out_text);
  };
  RowReader rows(columns, options, errors);
  while ((result = reader.next(row)) != CsvReader::Result::end) {
    if (result == CsvReader::Result::error) {
      const std::size_t column = reader.error_column();
      errors.push_back({reader.error_line(), column,
                        column > 0 && column <= columns.size() ? columns[column - 1].name : "",
                        reader.error_message()});
      if (reader.error_ends_reading()) outcome.rest_from_line = row.line;
      leave_out();
    } else if (std::optional<book::NamesBuffer> person = rows.read(row)) {
      take(*person, row.line, rows.unknown());
    } else {
      leave_out();
    }
    keep(errors);
  }
  return outcome;
}

}  // namespace kithly::exchange
