#include "vcard_import.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "book/globals.h"
#include "book/program_files.h"
#include "exchange/stored_card.h"
#include "exchange/text_source.h"
#include "exchange/transliteration.h"
#include "exchange/vcard_export.h"
#include "exchange/vcard_names_import.h"
#include "exchange/vcard_reader.h"
#include "people.h"
#include "platform/file_system.h"
#include "platform/posix_file_system.h"
#include "timing.h"

namespace kithly::bench {

namespace {

[[noreturn]] void die(const std::string& what) {
  std::fprintf(stderr, "kithly-bench: vcard: %s\n", what.c_str());
  std::exit(2);
}

// The people of the CSV workloads as cards of their own, each with a UID, a mobile phone
// in the international form a phone writes and a small photo, as phones export them.
void for_each_card(int people, const std::function<void(const std::string&)>& card) {
  PeopleGenerator generator;
  book::NamesBuffer person;
  const std::string photo = "PHOTO;ENCODING=b;TYPE=JPEG:" + std::string(160, 'Q') + "\r\n";
  for (int i = 0; i < people; ++i) {
    Person p = generator.next();
    static_cast<book::NamesRecord&>(person) = p.record;
    person.MEMO = p.memo;
    std::string text = exchange::vcard_of(person, exchange::VcardVersion::v3_0,
                                          "bench-" + std::to_string(i), nullptr);
    char mobile[40];
    std::snprintf(mobile, sizeof mobile, "TEL;TYPE=cell:+1 202 555 %04d\r\n", i % 10000);
    text.insert(text.size() - std::string_view("END:VCARD\r\n").size(),
                std::string(mobile) + photo);
    card(text);
  }
}

class SqliteCards {
 public:
  explicit SqliteCards(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) fail("open");
    exec("PRAGMA journal_mode = WAL");
    exec("PRAGMA synchronous = FULL");
    exec("CREATE TABLE cards (uid TEXT, lname TEXT, fname TEXT, card TEXT)");
    exec("CREATE INDEX cards_lname ON cards (lname)");
  }
  ~SqliteCards() { sqlite3_close(db_); }
  SqliteCards(const SqliteCards&) = delete;
  SqliteCards& operator=(const SqliteCards&) = delete;

  // The cards read.
  std::int64_t import(const std::string& vcards) {
    exchange::TextInMemory source(vcards);
    exchange::VcardReader reader(source);
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(db_, "INSERT INTO cards VALUES (?, ?, ?, ?)", -1, &insert, nullptr) !=
        SQLITE_OK)
      fail("prepare");
    exec("BEGIN");
    std::int64_t cards = 0;
    exchange::Vcard card;
    exchange::VcardReader::Result result;
    while ((result = reader.next(card)) == exchange::VcardReader::Result::card) {
      std::string uid, names[2], text;
      for (const exchange::VcardProperty& p : card.properties) {
        if (p.name == "UID") uid = p.value;
        if (p.name == "N") {
          std::vector<std::string> parts = exchange::split_vcard_value(p.value, ';');
          for (std::size_t i = 0; i < 2 && i < parts.size(); ++i) names[i] = parts[i];
        }
        text += exchange::content_line(p) + "\r\n";
      }
      for (int column = 0; const std::string* value : {&uid, &names[0], &names[1], &text})
        sqlite3_bind_text(insert, ++column, value->data(), static_cast<int>(value->size()),
                          SQLITE_TRANSIENT);
      if (sqlite3_step(insert) != SQLITE_DONE) fail("insert");
      sqlite3_reset(insert);
      ++cards;
    }
    if (result == exchange::VcardReader::Result::error) die(reader.error().message);
    exec("COMMIT");
    sqlite3_finalize(insert);
    return cards;
  }

 private:
  [[noreturn]] void fail(const std::string& what) {
    die("SQLite " + what + ": " + sqlite3_errmsg(db_));
  }
  void exec(const std::string& sql) {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) fail(sql);
  }

  sqlite3* db_ = nullptr;
};

}  // namespace

void write_people_vcards(int people, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  for_each_card(people, [&](const std::string& card) { out << card; });
  out.flush();
  if (!out) die("cannot write " + path);
}

std::string people_vcards(int people) {
  std::string vcards;
  for_each_card(people, [&](const std::string& card) { vcards += card; });
  return vcards;
}

Timing time_vcard_import(int people, const std::string& directory) {
  const std::string vcards = people_vcards(people);
  Timing timing{"import_vcard"};
  platform::PosixFileSystem files;
  {
    book::ProgramFiles importing(files, directory);
    std::uint64_t uids = 0;
    timing.kithly_s = seconds([&] {
      exchange::TextInMemory source(vcards);
      exchange::TextConversion conversion;
      exchange::VcardImportOutcome outcome =
          exchange::import_vcards(importing, source, conversion,
                                  {.new_uid = [&uids] { return "uid-" + std::to_string(++uids); },
                                   .notice = [](const std::string&) {}},
                                  nullptr);
      if (!outcome.ok()) die("the import left cards out");
      if (outcome.added.people != static_cast<std::size_t>(people))
        die("import added other people than the file holds");
    });
  }
  SqliteCards theirs(platform::join_path(directory, "cards.sqlite"));
  timing.sqlite_s = seconds([&] {
    if (theirs.import(vcards) != people) die("SQLite read other cards than the file holds");
  });
  return timing;
}

}  // namespace kithly::bench
