// Opens a keyed file whose files hold arbitrary bytes and reads everything in it: every
// record by number, every key both ways, a rebuild, a save, the check and the check beside
// the program, with its look-ups by key value. Nothing may crash. The input patches a valid set of
// files (so that the fuzzer gets deep quickly) or, with the first byte's high bit set, replaces one
// file whole. The set is the one a crash right after two saves leaves: its redo log holds committed
// entries to replay, with the first byte's bit 5 set in the form of log that grew at each save.
// With the first byte's bit 6 set the checksums of the patched files are mended afterwards, so
// that the damage reaches past the first check into recovery, the keys and the records. The
// rebuild and the check sort key entries in little memory, so that the work file takes them.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/bytes.h"
#include "base/crc32c.h"
#include "base/field_types.h"
#include "platform/memory_file_system.h"
#include "store/committed_index.h"
#include "store/file_check.h"
#include "store/file_def.h"
#include "store/keyed_file.h"
#include "store/store_format.h"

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

using Files = std::map<std::string, std::vector<std::uint8_t>>;

// Room for a few key entries: most files with more records sort through the work file.
constexpr std::size_t kSortBytes = 3 * 64;

Files contents(const platform::MemoryFileSystem& fs) {
  Files out;
  for (const char* name : kFiles) out[name] = *fs.contents(std::string("f/") + name);
  return out;
}

const Files& valid_files() {
  static const Files files = [] {
    platform::MemoryFileSystem fs;
    Row row;
    char memo[40];
    store::KeyedFile file(row_def(), {reinterpret_cast<std::uint8_t*>(&row), sizeof row},
                          {memo, sizeof memo}, fs, "f");
    file.create();
    for (int i = 0; i < 12; ++i) {
      row.name = "name" + std::to_string(i * 7 % 12);
      row.month = static_cast<std::int16_t>(i % 13 - 3);
      row.day = i * 1000 - 7;
      row.tag = i % 4 ? "tag" : "";
      std::memset(memo, i % 3 ? ' ' : 'm', sizeof memo);
      file.add();
    }
    file.get(7);
    file.remove();
    file.close();
    Files before = contents(fs);
    file.open();
    file.get(3);
    row.name = "changed";
    std::memset(memo, 'c', sizeof memo);
    file.put();
    row.name = "new";
    file.add();
    // The log as the saves left it; the other files as they were before them. Past its
    // first 64 KiB the log holds nothing those saves wrote, and a log cut short reads the
    // same, so the rest is left out to keep each run small.
    before["ROWS.JNL"] = *fs.contents("f/ROWS.JNL");
    before["ROWS.JNL"].resize(64u << 10);
    return before;
  }();
  return files;
}

// The same set with the entries of its log in the form that grew at each save: no round or
// link, the images 56 bytes into each entry.
const Files& valid_files_with_an_appended_log() {
  static const Files files = [] {
    Files out = valid_files();
    const std::vector<std::uint8_t>& log = out["ROWS.JNL"];
    std::vector<std::uint8_t> old(log.begin(), log.begin() + 64);
    base::put_u32(old.data() + 8, 1);
    base::put_u32(old.data() + 60, base::crc32c(old.data(), 60));
    const std::uint32_t round = base::get_u32(log.data() + 64 + 56);
    for (std::size_t at = 64; at + 68 <= log.size();) {
      const std::uint32_t length = base::get_u32(log.data() + at + 4);
      if (length < 68 || length > log.size() - at || base::get_u32(log.data() + at + 56) != round)
        break;
      const std::size_t start = old.size();
      old.insert(old.end(), log.begin() + at, log.begin() + at + 56);
      old.insert(old.end(), log.begin() + at + 64, log.begin() + at + length);
      base::put_u32(old.data() + start + 4, length - 8);
      base::put_u32(old.data() + old.size() - 4, base::crc32c(old.data() + start, length - 12));
      at += length;
    }
    out["ROWS.JNL"] = old;
    return out;
  }();
  return files;
}

void seal(std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t from, std::size_t size) {
  if (from + size <= bytes.size() && at + 4 <= bytes.size())
    base::put_u32(bytes.data() + at, base::crc32c(bytes.data() + from, size));
}

// Recomputes every checksum of a file as its writer would have.
void mend(const std::string& name, std::vector<std::uint8_t>& bytes) {
  const bool memo = name == "ROWS.MEM";
  if (name == "ROWS.DAT" || memo) {
    for (std::uint8_t copy : {0, 1})
      seal(bytes, store::header_copy_offset(copy) + 60, store::header_copy_offset(copy), 60);
    const std::uint32_t slot =
        memo ? 40 + store::kSlotOverhead : sizeof(Row) + store::kSlotOverhead;
    for (std::uint64_t at = store::slot_offset(1, slot); at + slot <= bytes.size(); at += slot)
      seal(bytes, at, at + 4, slot - 4);
  } else if (name == "ROWS.JNL") {
    seal(bytes, 60, 0, 60);
    for (std::size_t at = 64; at + 8 <= bytes.size();) {
      const std::uint32_t length = base::get_u32(bytes.data() + at + 4);
      if (length < 8 || length > bytes.size() - at) break;
      seal(bytes, at + length - 4, at, length - 4);
      at += length;
    }
  } else {
    seal(bytes, 64, 0, 64);
    for (std::size_t at = 4096; at + 4096 <= bytes.size(); at += 4096)
      seal(bytes, at, at + 4, 4092);
  }
}

void read_everything(store::KeyedFile& file) {
  std::uint32_t highest = std::min<std::uint32_t>(file.highest_record_number(), 20);
  for (std::uint32_t n = 0; n <= highest + 1; ++n) file.get(n);
  for (int key = 1; key <= 3; ++key) {
    file.set_start(key);
    for (int i = 0; i < 20 && !file.eof(); ++i) file.next();
    file.set_start(key);
    for (int i = 0; i < 20 && !file.bof(); ++i) file.previous();
    file.clear_blank();
    file.set_at(key, 5);
    file.next();
    file.skip_back();
    file.previous();
    file.get_by_key(key);
  }
}

// Each record the reader beside the program finds, looked up again by its key value.
void look_up_beside(platform::MemoryFileSystem& fs, Row& row, char (&memo)[40]) {
  store::CommittedIndex index;
  if (!index.open(fs, "f", row_def(), 1).ok()) return;
  const std::span<std::uint8_t> record{reinterpret_cast<std::uint8_t*>(&row), sizeof row};
  for (std::size_t place = 0; place < index.end(); ++place) {
    if (!index.read(place, record, {memo, sizeof memo}).ok()) continue;
    const std::size_t found = index.seek(record);
    if (found < index.end()) static_cast<void>(index.has_sought(found, 1));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Files files =
      size > 0 && (data[0] & 0x20) != 0 ? valid_files_with_an_appended_log() : valid_files();
  std::vector<bool> patched(6, false);
  if (size > 0 && (data[0] & 0x80) != 0) {
    files[kFiles[data[0] % 6]].assign(data + 1, data + size);
  } else {
    // Patches: file, offset (2 bytes), length, bytes.
    std::size_t at = size > 0 ? 1 : 0;
    while (at + 4 <= size) {
      patched[data[at] % 6] = true;
      auto& bytes = files[kFiles[data[at] % 6]];
      std::size_t offset = data[at + 1] | (data[at + 2] << 8);
      std::size_t length = std::min<std::size_t>(data[at + 3], size - at - 4);
      at += 4;
      if (bytes.size() < offset + length) bytes.resize(offset + length);
      std::memcpy(bytes.data() + offset, data + at, length);
      at += length;
    }
    if (size > 0 && (data[0] & 0x40) != 0)
      for (std::size_t i = 0; i < 6; ++i)
        if (patched[i]) mend(kFiles[i], files[kFiles[i]]);
  }
  platform::MemoryFileSystem fs;
  for (auto& [name, bytes] : files) fs.set_contents("f/" + name, std::move(bytes));
  store::check_file(row_def(), fs, "f", kSortBytes);
  store::check_committed(row_def(), fs, "f");
  Row row;
  char memo[40];
  look_up_beside(fs, row, memo);

  store::KeyedFile file(row_def(), {reinterpret_cast<std::uint8_t*>(&row), sizeof row},
                        {memo, sizeof memo}, fs, "f");
  file.set_sort_bytes(kSortBytes);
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
