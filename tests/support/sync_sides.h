#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "book/records.h"
#include "exchange/folder_sync.h"
#include "platform/file_system.h"
#include "support/person.h"

// A book and a vCard folder on one file system, changed on either side as a user, the names
// form, khard or a phone would, and synced.
namespace kithly::testing {

class SyncSides {
 public:
  SyncSides(platform::FileSystem& files, std::string book, std::string folder)
      : files_(files), book_(std::move(book)), folder_(std::move(folder)) {}

  exchange::SyncOutcome sync(bool force = false, bool dry_run = false);
  // The lines the last sync said.
  const std::vector<std::string>& said() const { return said_; }

  // The book, as the import and the forms store people.
  void add(const Person& person);
  // Changes the person whose full name is `name`; false when there is none.
  bool change(const std::string& name, const std::function<void(book::NamesBuffer&)>& edit);
  bool remove(const std::string& name);
  // Every person in the book by full name (a name that repeats gets " #2" and so on).
  std::map<std::string, book::NamesBuffer> people();
  // The card store's entry of the person named `name`, if any.
  std::optional<std::string> payload(const std::string& name);

  // The folder: card files by name.
  std::map<std::string, std::string> cards();
  // The file whose card has the FN `name`; empty when none.
  std::string file_of(const std::string& name);
  void put_card(const std::string& file, const std::string& text);
  void remove_card(const std::string& file);
  // Replaces `from` by `to` in the card of `name`, as an edit elsewhere would; false when
  // the card or the text is not there.
  bool edit_card(const std::string& name, const std::string& from, const std::string& to);

  platform::FileSystem& files() { return files_; }

 private:
  platform::FileSystem& files_;
  std::string book_, folder_;
  std::vector<std::string> said_;
};

// A card of version 3.0 with the lines given between VERSION and END, CRLF each.
std::string card(const std::vector<std::string>& lines);

}  // namespace kithly::testing
