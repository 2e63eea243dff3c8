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
  // After an error: whether nothing can be read after it. abook's lines are read one by one,
  // so that the reading goes on after any of them.
  bool error_ends_reading() const { return csv_ && csv_->error_ends_reading(); }
  void pass_text(const std::function<void(std::string_view)>& to) {
    if (abook_)
      abook_->pass_text(to);
    else
      csv_->pass_text(to);
  }

 private:
  std::optional<CsvReader> csv_;
  std::optional<AbookCsvReader> abook_;
};

}  // namespace

ContactCsvEnd read_contact_csv_people(TextSource& text, ContactCsvFormat format,
                                      TextConversion& conversion, const ContactCsvReading& to) {
  ContactCsvEnd end;
  ExportRows rows(text, format);
  CsvRow row;
  std::string error;
  std::vector<std::string> header = abook_csv_columns();
  // The rows left out make a file of their own, under the same header.
  std::string header_text;
  if (format != ContactCsvFormat::abook) {
    ExportRows::Result first = rows.next(row, error, {});
    if (first == ExportRows::Result::error) end.header_error = error;
    if (first != ExportRows::Result::row) return end;
    header = row.fields;
    if (to.left_out_text)
      rows.pass_text([&header_text](std::string_view piece) { header_text += piece; });
  }
  bool any_left_out = false;
  auto leave_out = [&](const std::string& why) {
    if (to.left_out_text) {
      if (!any_left_out) to.left_out_text(header_text);
      rows.pass_text(to.left_out_text);
    }
    any_left_out = true;
    to.row_error(why);
  };
  ContactRow columns(header);
  std::size_t number = 0;
  for (ExportRows::Result r; (r = rows.next(row, error, header)) != ExportRows::Result::end;) {
    if (r == ExportRows::Result::error) {
      if (rows.error_ends_reading()) end.rest_from_line = row.line;
      leave_out(error);
      continue;
    }
    if (!columns.fits_header(row.fields)) {
      leave_out(ImportError{row.line, 0, "",
                            "the row has " + std::to_string(row.fields.size()) +
                                " values, the header " + std::to_string(header.size())}
                    .text());
      continue;
    }
    columns.start(row.fields, row.line);
    RowCard made = contact_csv_card(format, columns);
    if (!made.names_someone) {
      leave_out(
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
  return end;
}

CsvImportOutcome import_contact_csv(book::ProgramFiles& files, TextSource& text,
                                    ContactCsvFormat format, TextConversion& conversion,
                                    const CsvImportSettings& settings,
                                    const std::function<void(const std::string&)>& notice,
                                    RejectsFile* rejects) {
  CsvImportOutcome outcome;
  PeopleBatch batch(files, settings.skip_existing);
  const bool keep_rejects = rejects != nullptr && !settings.all_or_nothing;
  const ContactCsvEnd end = read_contact_csv_people(
      text, format, conversion,
      {.person =
           [&](const book::NamesBuffer& person, const StoredCard& card, std::size_t line) {
             StoredCard kept = card;
             if (kept.uid.empty()) kept.uid = settings.new_uid();
             batch.add(person, "the person of line " + std::to_string(line),
                       stored_card_payload(kept));
           },
       .notice = notice,
       .row_error =
           [&outcome](const std::string& error) {
             outcome.add_error(error);
             ++outcome.rows_left_out;
           },
       .left_out_text = keep_rejects ? [rejects](std::string_view piece) { rejects->write(piece); }
                                     : std::function<void(std::string_view)>()});
  if (!end.header_error.empty()) {
    outcome.add_error(end.header_error);
    outcome.header_refused = true;
  }
  outcome.rest_from_line = end.rest_from_line;
  finish_csv_import(outcome, text, batch, keep_rejects ? rejects : nullptr,
                    settings.all_or_nothing);
  return outcome;
}

}  // namespace kithly::exchange
