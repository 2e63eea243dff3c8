// Opens a keyed file whose files hold arbitrary bytes and reads everything in it: every
// record by number, every key both ways, a rebuild, a save, and the check. Nothing may
// crash. The input patches a valid set of files (so that the fuzzer gets deep quickly) or,
// with the first byte's high bit set, replaces one file whole.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/field_types.h"
#include "platform/memory_file_system.h"
#include "store/file_check.h"
#include "store/file_def.h"
#include "store/keyed_file.h"

namespace {

using namespace kithly;

#pragma pack(push, 1)
struct Row {
  base::Text<12> name;
  base::Short month;
  base::Long day;
  base::Text<6> tag;
};
#pragma pack(pop)

const store::FileDef& row_def() {
  static const store::FileDef def{"ROWS.DAT",
                                  sizeof(Row),
                                  {{"NAME", base::FieldType::text, 0, 12},
                                   {"MONTH", base::FieldType::short_int, 12, 2},
                                   {"DAY", base::FieldType::long_int, 14, 4},
                                   {"TAG", base::FieldType::text, 18, 6}},
                                  {{"BY_NAME", {0}}, {"BY_DATE", {1, 2}}, {"BY_TAG", {3, 0}}},
                                  40};
  return def;
}

const char* const kFiles[] = {"ROWS.DAT", "ROWS.K01", "ROWS.K02",
                              "ROWS.K03", "ROWS.MEM", "ROWS.JNL"};

const std::map<std::string, std::vector<std::uint8_t>>& valid_files() {
  static const auto files = [] {
    platform::MemoryFileSystem fs;
    Row row;
    char memo[40];
    store::KeyedFile file(row_def(), {reinterpret_cast<std::uint8_t*>(&row), sizeof row},
                          {memo, sizeof memo}, fs, "f");
    file.create();
    for (int i = 0; i < 60; ++i) {
      row.name = "name" + std::to_string(i * 37 % 60);
      row.month = static_cast<std::int16_t>(i % 13 - 3);
      row.day = i * 1000 - 7;
      row.tag = i % 4 ? "tag" : "";
      std::memset(memo, i % 3 ? ' ' : 'm', sizeof memo);
      file.add();
    }
    file.get(7);
    file.remove();
    file.close();
    std::map<std::string, std::vector<std::uint8_t>> out;
    for (const char* name : kFiles) out[name] = *fs.contents(std::string("f/") + name);
    return out;
  }();
  return files;
}

void read_everything(store::KeyedFile& file) {
  std::uint32_t highest = std::min<std::uint32_t>(file.highest_record_number(), 100);
  for (std::uint32_t n = 0; n <= highest + 1; ++n) file.get(n);
  for (int key = 1; key <= 3; ++key) {
    file.set_start(key);
    for (int i = 0; i < 80 && !file.eof(); ++i) file.next();
    file.set_start(key);
    for (int i = 0; i < 80 && !file.bof(); ++i) file.previous();
    file.clear_blank();
    file.set_at(key, 5);
    file.next();
    file.skip_back();
    file.previous();
    file.get_by_key(key);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto files = valid_files();
  if (size > 0 && (data[0] & 0x80) != 0) {
    files[kFiles[data[0] % 6]].assign(data + 1, data + size);
  } else {
    // Patches: file, offset (2 bytes), length, bytes.
    std::size_t at = size > 0 ? 1 : 0;
    while (at + 4 <= size) {
      auto& bytes = files[kFiles[data[at] % 6]];
      std::size_t offset = data[at + 1] | (data[at + 2] << 8);
      std::size_t length = std::min<std::size_t>(data[at + 3], size - at - 4);
      at += 4;
      if (bytes.size() < offset + length) bytes.resize(offset + length);
      std::memcpy(bytes.data() + offset, data + at, length);
      at += length;
    }
  }
  platform::MemoryFileSystem fs;
  for (const auto& [name, bytes] : files) fs.set_contents("f/" + name, bytes);
  store::check_file(row_def(), fs, "f");

  Row row;
  char memo[40];
  store::KeyedFile file(row_def(), {reinterpret_cast<std::uint8_t*>(&row), sizeof row},
                        {memo, sizeof memo}, fs, "f");
  file.open();
  int opened = file.error_code();
  if (!file.is_open()) return 0;
  read_everything(file);
  if (opened == store::error::kRebuildKeys) file.rebuild_keys();
  file.clear_blank();
  row.name = "added";
  file.add();
  file.get(3);
  file.put();
  file.remove();
  read_everything(file);
  file.close();
  return 0;
}
