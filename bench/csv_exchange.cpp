#include "csv_exchange.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "book/globals.h"
#include "book/program_files.h"
#include "exchange/csv.h"
#include "exchange/names_csv.h"
#include "exchange/names_import.h"
#include "exchange/people_list.h"
#include "failure.h"
#include "people.h"
#include "platform/file_system.h"
#include "platform/posix_file_system.h"
#include "sqlite_setup.h"
#include "sqlite_store.h"
#include "timing.h"

namespace kithly::bench {

namespace {

[[noreturn]] void die(const std::string& what) {
  fail("csv: " + what);
}

// A new generator with the default seed is made on each call, so the same count gives the same
// rows again. The header goes first: 3 people make 4 calls of `row`.
void for_each_csv_row(int people, const std::function<void(const std::string&)>& row) {
  row(exchange::csv_row(exchange::names_csv_header()));
  PeopleGenerator generator;
  book::NamesBuffer person;
  for (int i = 0; i < people; ++i) {
    Person p = generator.next();
    // Only the record part of the buffer is replaced here. The memo has to be set for each person
    // too, or the one before would show through.
    static_cast<book::NamesRecord&>(person) = p.record;
    person.MEMO = p.memo;
    row(exchange::csv_row(exchange::names_csv_values(person)));
  }
}

std::string make_csv(int people) {
  std::string csv;
  for_each_csv_row(people, [&](const std::string& row) { csv += row; });
  return csv;
}

// The SQLite table of SqliteStore filled from, and written out as, the CSV rows, each value
// as the file gives it: the columns are named as the file's header names them.
class SqliteCsv {
 public:
  explicit SqliteCsv(const std::string& path) : db_(open_sqlite(path, SqliteSetup::tuned)) {
    create_names_table(db_);
  }
  ~SqliteCsv() { sqlite3_close(db_); }
  SqliteCsv(const SqliteCsv&) = delete;
  SqliteCsv& operator=(const SqliteCsv&) = delete;

  // The rows read. As a careful user loads SQLite: the rows first, then the indexes, in one
  // transaction.
  std::int64_t import(const std::string& csv) {
    exchange::CsvReader reader(csv);
    exchange::CsvRow header;
    if (reader.next(header) != exchange::CsvReader::Result::row) fail("the CSV has no header");
    std::string sql = "INSERT INTO names (";
    std::string values = ") VALUES (";
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
      sql += (i == 0 ? "" : ", ") + header.fields[i];
      values += i == 0 ? "?" : ", ?";
    }
    sqlite3_stmt* insert = prepare(sql + values + ")");
    run_sql(db_, "BEGIN");
    std::int64_t rows = 0;
    exchange::CsvRow row;
    exchange::CsvReader::Result result;
    while ((result = reader.next(row)) == exchange::CsvReader::Result::row) {
      if (row.fields.size() != header.fields.size()) fail("a CSV row has other columns");
      for (std::size_t i = 0; i < row.fields.size(); ++i)
        sqlite3_bind_text(insert, static_cast<int>(i + 1), row.fields[i].data(),
                          static_cast<int>(row.fields[i].size()), SQLITE_TRANSIENT);
      if (sqlite3_step(insert) != SQLITE_DONE) fail("insert");
      sqlite3_reset(insert);
      ++rows;
    }
    if (result == exchange::CsvReader::Result::error) fail(reader.error_message());
    create_names_indexes(db_);
    run_sql(db_, "COMMIT");
    sqlite3_finalize(insert);
    return rows;
  }

  // In the order of our export: by last and first name, then the people without either.
  void write(std::ostream& out) {
    const std::vector<std::string> header = exchange::names_csv_header();
    out << exchange::csv_row(header);
    std::string columns;
    for (const std::string& name : header) columns += (columns.empty() ? "" : ", ") + name;
    // A row with both names NULL would match neither this condition nor its NOT and drop out of
    // the export. The import binds an empty field as empty text, not NULL, so its rows fall under
    // one or the other.
    const std::string named = "(lname <> '' OR fname <> '')";
    write_rows("SELECT " + columns + " FROM names WHERE " + named + " ORDER BY lname, fname, rowid",
               out);
    write_rows("SELECT " + columns + " FROM names WHERE NOT " + named + " ORDER BY rowid", out);
  }

 private:
  [[noreturn]] void fail(const std::string& what) {
    die("SQLite " + what + ": " + sqlite3_errmsg(db_));
  }
  sqlite3_stmt* prepare(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) fail(sql);
    return statement;
  }
  void write_rows(const std::string& sql, std::ostream& out) {
    sqlite3_stmt* select = prepare(sql);
    const int columns = sqlite3_column_count(select);
    std::vector<std::string> fields(static_cast<std::size_t>(columns));
    int result;
    while ((result = sqlite3_step(select)) == SQLITE_ROW) {
      for (int c = 0; c < columns; ++c) {
        const unsigned char* text = sqlite3_column_text(select, c);
        fields[static_cast<std::size_t>(c)].assign(
            text ? reinterpret_cast<const char*>(text) : "",
            static_cast<std::size_t>(sqlite3_column_bytes(select, c)));
      }
      out << exchange::csv_row(fields);
    }
    if (result != SQLITE_DONE) fail("select");
    sqlite3_finalize(select);
  }

  sqlite3* db_ = nullptr;
};

void write_file(const std::string& path, const std::function<void(std::ostream&)>& write) {
  std::ofstream out(path, std::ios::binary);
  write(out);
  // Buffered data is pushed out before the test, so that a late write error is seen. A failed open
  // leaves the stream in error and is caught by the same test.
  out.flush();
  if (!out) die("cannot write " + path);
}

class FileText : public exchange::TextSource {
 public:
  explicit FileText(const std::string& path) : in_(path, std::ios::binary) {
    if (!in_) die("cannot read " + path);
  }
  // The last piece may be shorter than `room`; once the file is used up the count is 0.
  std::size_t read(char* into, std::size_t room) override {
    in_.read(into, static_cast<std::streamsize>(room));
    return static_cast<std::size_t>(in_.gcount());
  }

 private:
  std::ifstream in_;
};

// The people of a CSV file written by either export: the rows after the header.
std::int64_t people_in(const std::string& path) {
  FileText text(path);
  exchange::CsvReader reader(text);
  exchange::CsvRow row;
  // Starting at -1 leaves out the header: 4 rows read give 3 people. An empty file gives -1, which
  // differs from a file with a header and nobody in it.
  std::int64_t rows = -1;
  exchange::CsvReader::Result result;
  while ((result = reader.next(row)) == exchange::CsvReader::Result::row) ++rows;
  if (result == exchange::CsvReader::Result::error) die(path + ": " + reader.error_message());
  return rows;
}

}  // namespace

void write_people_csv(int people, const std::string& path) {
  // Rows go to the stream as they are made, without the whole text being held in memory.
  write_file(path, [&](std::ostream& out) {
    for_each_csv_row(people, [&](const std::string& row) { out << row; });
  });
}

CsvTimings time_csv_exchange(int people, const std::string& directory) {
  const std::string csv = make_csv(people);
  CsvTimings timings;
  platform::PosixFileSystem files;
  {
    book::ProgramFiles importing(files, directory);
    timings.import_csv.kithly_s = seconds([&] {
      exchange::TextInMemory source(csv);
      exchange::CsvImportOutcome outcome = exchange::import_names(
          importing, source, {}, {.new_uid = [] { return std::string(); }}, nullptr);
      if (!outcome.errors.empty()) die(outcome.errors.front());
      if (!outcome.added.file_error.empty()) die(outcome.added.file_error);
      if (outcome.added.people != static_cast<std::size_t>(people))
        die("import added other people than the file holds");
    });
  }
  SqliteCsv theirs(platform::join_path(directory, "csv.sqlite"));
  timings.import_csv.sqlite_s = seconds([&] {
    if (theirs.import(csv) != people) die("SQLite read other rows than the file holds");
  });

  // As kithly-tool export reads it: through the committed reader, beside the program or not.
  const std::string ours_csv = platform::join_path(directory, "kithly.csv");
  const std::string theirs_csv = platform::join_path(directory, "sqlite.csv");
  timings.export_csv.kithly_s = seconds([&] {
    write_file(ours_csv, [&](std::ostream& out) {
      out << exchange::csv_row(exchange::names_csv_header());
      store::CommittedFindings found;
      store::Status status = exchange::for_each_person(
          files, directory, book::NAM,
          [&out, values = std::vector<std::string>(), row = std::string()](
              const book::NamesBuffer& person, std::uint32_t) mutable {
            exchange::names_csv_values(person, values);
            row.clear();
            exchange::append_csv_row(row, values);
            out << row;
          },
          found);
      if (!status.ok()) die(status.detail);
      if (!found.damaged.empty()) die("export found damaged records");
    });
  });
  timings.export_csv.sqlite_s =
      seconds([&] { write_file(theirs_csv, [&](std::ostream& out) { theirs.write(out); }); });
  // Not the same bytes: the import moves a phone number the field's picture would change
  // into the memo, where SQLite keeps the value as the file gave it.
  if (people_in(ours_csv) != people || people_in(theirs_csv) != people)
    die("an export wrote other people than were imported");
  return timings;
}

}  // namespace kithly::bench
