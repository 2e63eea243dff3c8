#include "exchange/contact_csv_import.h"

#include <optional>

#include "exchange/abook_csv.h"
#include "exchange/contact_csv_mapping.h"
#include "exchange/csv.h"
#include "exchange/names_csv.h"
#include "exchange/vcard_import.h"

namespace kithly::exchange {

namespace {

// The rows of an export with a header row, or of abook's without one.
class ExportRows {
 public:
  ExportRows(TextSource& text, ContactCsvFormat format) {
    if (format == ContactCsvFormat::abook)
      abook_.emplace(text);
    else
      csv_.emplace(text);
  }

  enum class Result { row, error, end };
  Result next(CsvRow& row, std::string& error, const std::vector<std::string>& header) {
    if (abook_) {
      AbookCsvReader::Result r = abook_->next(row);
      if (r == AbookCsvReader::Result::error)
        error = ImportError{abook_->error_line(), 0, "", abook_->error_message()}.text();
      return r == AbookCsvReader::Result::row     ? Result::row
             : r == AbookCsvReader::Result::error ? Result::error
                                                  : Result::end;
    }
    CsvReader::Result r = csv_->next(row);
    if (r == CsvReader::Result::error) {
      const std::size_t column = csv_->error_column();
      error = ImportError{csv_->error_line(), column,
                          column > 0 && column <= header.size() ? header[column - 1] : "",
                          csv_->error_message()}
                  .text();
    }
    return r == CsvReader::Result::row     ? Result::row
           : r == CsvReader::Result::error ? Result::error
                                           : Result::end;
  }

 private:
  std::optional<CsvReader> csv_;
  std::optional<AbookCsvReader> abook_;
};

}  // namespace

void read_contact_csv_people(TextSource& text, ContactCsvFormat format, TextConversion& conversion,
                             const ContactCsvReading& to) {
  ExportRows rows(text, format);
  CsvRow row;
  std::string error;
  std::vector<std::string> header = abook_csv_columns();
  if (format != ContactCsvFormat::abook) {
    ExportRows::Result first = rows.next(row, error, {});
    if (first == ExportRows::Result::error) to.row_error(error);
    if (first != ExportRows::Result::row) return;
    header = row.fields;
  }
  ContactRow columns(header);
  std::size_t number = 0;
  for (ExportRows::Result r; (r = rows.next(row, error, header)) != ExportRows::Result::end;) {
    if (r == ExportRows::Result::error) {
      to.row_error(error);
      continue;
    }
    if (!columns.fits_header(row.fields)) {
      to.row_error(ImportError{row.line, 0, "",
                               "the row has " + std::to_string(row.fields.size()) +
                                   " values, the header " + std::to_string(header.size())}
                       .text());
      continue;
    }
    columns.start(row.fields, row.line);
    RowCard made = contact_csv_card(format, columns);
    if (!made.names_someone) {
      to.row_error(
          ImportError{row.line, 0, "", "the row gives no name, company or phone number"}.text());
      continue;
    }
    const std::size_t line = row.line;
    read_card_person(made.card, ++number, conversion,
                     {.person = [&](const book::NamesBuffer& person, const StoredCard& card,
                                    std::size_t) { to.person(person, card, line); },
                      .notice = to.notice,
                      .left_out = nullptr,
                      .left_out_text = nullptr});
  }
}

ContactCsvImportOutcome import_contact_csv(book::ProgramFiles& files, TextSource& text,
                                           ContactCsvFormat format, TextConversion& conversion,
                                           bool skip_existing,
                                           const std::function<std::string()>& new_uid,
                                           const std::function<void(const std::string&)>& notice) {
  ContactCsvImportOutcome outcome;
  PeopleBatch batch(files, skip_existing);
  read_contact_csv_people(
      text, format, conversion,
      {.person =
           [&](const book::NamesBuffer& person, const StoredCard& card, std::size_t line) {
             StoredCard kept = card;
             if (kept.uid.empty()) kept.uid = new_uid();
             batch.add(person, "the person of line " + std::to_string(line),
                       stored_card_payload(kept));
           },
       .notice = notice,
       .row_error =
           [&](const std::string& error) {
             if (outcome.errors.size() < ContactCsvImportOutcome::kErrorsKept)
               outcome.errors.push_back(error);
             ++outcome.left_out;
           }});
  outcome.read_failure = text.failure();
  outcome.added = batch.finish(outcome.read_failure.empty());
  return outcome;
}

}  // namespace kithly::exchange
