#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/keyed_file.h"
#include "data/records.h"
#include "people.h"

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

  data::NamesBuffer buffer_;
  std::unique_ptr<data::KeyedFile> file_;
};

}  // namespace kithly::bench
