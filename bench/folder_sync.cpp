#include "folder_sync.h"

#include <cstdio>
#include <cstdlib>

#include "book/globals.h"
#include "book/program_files.h"
#include "exchange/card_folder.h"
#include "exchange/folder_sync.h"
#include "exchange/text_source.h"
#include "exchange/transliteration.h"
#include "exchange/vcard_names_import.h"
#include "platform/posix_file_system.h"
#include "timing.h"
#include "vcard_import.h"

namespace kithly::bench {

namespace {

[[noreturn]] void die(const std::string& what) {
  std::fprintf(stderr, "kithly-bench: sync: %s\n", what.c_str());
  std::exit(2);
}

constexpr int kChanged = 100;

}  // namespace

SyncTiming time_folder_sync(int people, const std::string& directory) {
  platform::PosixFileSystem files;
  const std::string book = platform::join_path(directory, "book");
  const std::string cards = platform::join_path(directory, "cards");
  if (files.make_directory(book) != platform::FileStatus::ok) die("cannot make " + book);
  {
    book::ProgramFiles importing(files, book);
    const std::string vcards = people_vcards(people);
    exchange::TextInMemory source(vcards);
    exchange::TextConversion conversion;
    std::uint64_t uids = 0;
    if (!exchange::import_vcards(importing, source, conversion,
                                 {.new_uid = [&uids] { return "uid-" + std::to_string(++uids); },
                                  .notice = [](const std::string&) {}},
                                 nullptr)
             .ok())
      die("the import left cards out");
  }
  auto sync = [&] {
    book::ProgramFiles program(files, book);
    exchange::CardFolder folder(files, cards);
    const exchange::SyncOutcome outcome = exchange::sync_with_folder(
        program, folder, {.folder_name = cards, .dry_run = false, .force = false, .say = {}});
    if (!outcome.failure.empty()) die(outcome.failure);
    return outcome;
  };
  SyncTiming timing;
  timing.first_s = seconds([&] {
    if (sync().folder.added != static_cast<std::size_t>(people)) die("not everyone was written");
  });
  timing.unchanged_s = seconds([&] {
    if (sync().folder.changed != 0) die("an unchanged book wrote cards");
  });
  {
    book::ProgramFiles program(files, book);
    store::KeyedFile& names = program.names();
    names.open();
    for (std::uint32_t record = 1;
         record <= kChanged / 2 && record <= names.highest_record_number(); ++record) {
      names.get(record);
      book::NAM.COMPANY = "Changed in the book";
      names.put();
      if (names.error_code() != 0) die("cannot change record " + std::to_string(record));
    }
    exchange::CardFolder folder(files, cards);
    std::vector<std::string> names_of_cards;
    folder.card_files(names_of_cards);
    for (std::size_t i = names_of_cards.size();
         i-- > 0 && names_of_cards.size() - i <= kChanged / 2;) {
      std::string text;
      bool too_long = false;
      folder.read(names_of_cards[i], text, too_long);
      text.insert(text.rfind("END:VCARD"), "NOTE:Changed in the folder\r\n");
      folder.write(names_of_cards[i], text);
    }
  }
  timing.changed_s = seconds([&] {
    const exchange::SyncOutcome outcome = sync();
    if (outcome.folder.changed + outcome.book.changed < static_cast<std::size_t>(kChanged) / 2)
      die("the changes were not synced");
  });
  return timing;
}

}  // namespace kithly::bench
