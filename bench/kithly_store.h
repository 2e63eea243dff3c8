#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "book/records.h"
#include "people.h"
#include "store/keyed_file.h"

namespace kithly::platform {
class FileSystem;
}

// The same people in our NAMES file, through the keyed-file layer as the program uses it.
namespace kithly::bench {

class KithlyStore {
 public:
  KithlyStore(platform::FileSystem& files, const std::string& directory);

  void create();
  void open();
  void close();
  void begin_batch();
  void commit_batch();
  void add(const Person& person);
  int read_page(const std::string& last_name, int count);
  std::int64_t scan_by_last_name();
  void rebuild_keys();

 private:
  void check(const char* what);

  book::NamesBuffer buffer_;
  std::unique_ptr<store::KeyedFile> file_;
};

}  // namespace kithly::bench
