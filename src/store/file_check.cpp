#include "store/file_check.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/bytes.h"
#include "store/entry_sorter.h"
#include "store/file_errors.h"
#include "store/key_layout.h"
#include "store/key_tree.h"
#include "store/keyed_file.h"
#include "store/redo_log.h"
#include "store/spill_file.h"
#include "store/store_format.h"

namespace kithly::store {
namespace {

using platform::File;
using platform::FileStatus;
using platform::OpenMode;

constexpr std::size_t kMaxProblems = 50;
// The expected key entries kept in memory, all keys together, before a work file is used.
constexpr std::size_t kSortBytes = 8u << 20;

struct Store {
  std::unique_ptr<File> file;
  StoreHeader header;
  std::string name;
  // Per slot: 0 damaged, else the state; and the link.
  std::vector<std::uint8_t> states;
  std::vector<std::uint32_t> links;
};

class Checker {
 public:
  Checker(const FileDef& def, platform::FileSystem& files, const std::string& directory)
      : def_(def),
        files_(files),
        directory_(directory),
        spill_(files, platform::join_path(directory, sort_file_name(def.name))) {}

  CheckResult run() {
    if (!valid_definition(def_, def_.record_size, def_.memo_size))
      return cannot_open(error::kInvalidDefinition, "");
    if (!open_store(def_.name, StoreKind::data, error::kFileNotFound, error::kDataFileDamaged,
                    data_))
      return result_;
    if (data_.header.payload_size != def_.record_size || data_.header.memo_size != def_.memo_size)
      return cannot_open(error::kDataFileDamaged, "the file has another record layout");
    if (def_.memo_size > 0) {
      if (!open_store(memo_file_name(def_.name), StoreKind::memo, error::kMemoNotFound,
                      error::kMemoFileDamaged, memo_))
        return result_;
      if (memo_.header.identity != data_.header.identity ||
          memo_.header.payload_size != def_.memo_size)
        return cannot_open(error::kMemoFileDamaged, "the memo file is another data file's");
    }
    if (!check_log()) return result_;
    if (!scan(data_, error::kDataFileDamaged) ||
        (def_.memo_size > 0 && !scan(memo_, error::kMemoFileDamaged)))
      return result_;
    check_free_list(data_);
    check_memo_links();
    for (std::size_t k = 0; k < def_.keys.size() && sorting_.ok(); ++k) check_key(k);
    if (!sorting_.ok()) return cannot_open(sorting_.code, sorting_.detail);
    std::uint32_t live = 0;
    for (std::uint8_t s : data_.states) live += s == static_cast<std::uint8_t>(SlotState::live);
    if (result_.problems.empty()) {
      result_.outcome = CheckResult::Outcome::consistent;
      result_.summary = def_.name + ": consistent, " + std::to_string(live) +
                        (live == 1 ? " record" : " records");
    } else {
      result_.outcome = CheckResult::Outcome::inconsistent;
      std::size_t more = result_.problems.size() - 1;
      result_.summary = def_.name + ": inconsistent (" + result_.problems.front() +
                        (more > 0 ? "; " + std::to_string(more) + " more" : "") + ")";
    }
    return result_;
  }

 private:
  std::string path(const std::string& name) const { return platform::join_path(directory_, name); }

  // `file` names the file at fault when it is another than the data file.
  CheckResult& cannot_open(int code, const std::string& detail, const std::string& file = {}) {
    result_.outcome = CheckResult::Outcome::cannot_open;
    result_.summary = def_.name + ": cannot open (" + error_text_of(code, file) + ")";
    if (!detail.empty()) result_.problems.push_back(detail);
    return result_;
  }

  void problem(std::string text) {
    if (result_.problems.size() < kMaxProblems) result_.problems.push_back(std::move(text));
  }

  bool open_store(const std::string& name, StoreKind kind, int missing, int damaged, Store& s) {
    s.name = name;
    // Read through once, in pieces: none of the file stays counted in memory.
    FileStatus fs = files_.open(path(name), OpenMode::read_only_unmapped, s.file);
    if (fs != FileStatus::ok) {
      cannot_open(code_for(fs, missing), "", name);
      return false;
    }
    if (kind == StoreKind::data) {
      fs = s.file->lock(platform::LockKind::shared);
      if (fs != FileStatus::ok) {
        cannot_open(code_for(fs, error::kIoError), name + " is in use by another program");
        if (fs == FileStatus::locked) result_.outcome = CheckResult::Outcome::in_use;
        return false;
      }
    }
    std::uint8_t header[kStoreHeaderSize];
    std::size_t got = 0;
    fs = s.file->read(0, header, got);
    if (fs != FileStatus::ok) {
      cannot_open(code_for(fs, error::kIoError), "");
      return false;
    }
    std::string why = "the file is shorter than its header";
    HeaderRead read =
        got < kStoreHeaderSize ? HeaderRead::damaged : decode_header(kind, header, s.header, why);
    if (read == HeaderRead::newer_version) {
      cannot_open(error::kNewerVersion, why, name);
      return false;
    }
    if (read != HeaderRead::whole) {
      cannot_open(damaged, name + ": " + why);
      return false;
    }
    std::uint64_t size = 0;
    fs = s.file->size(size);
    if (fs != FileStatus::ok || size < slot_offset(s.header.highest + 1, s.header.slot_size)) {
      cannot_open(damaged, name + ": the file is cut short");
      return false;
    }
    return true;
  }

  bool check_log() {
    std::unique_ptr<File> file;
    std::string name = log_file_name(def_.name);
    FileStatus fs = files_.open(path(name), OpenMode::read_only, file);
    if (fs == FileStatus::not_found) return true;
    if (fs != FileStatus::ok) {
      cannot_open(code_for(fs, error::kIoError), "", name);
      return false;
    }
    // What a create cut short leaves holds nothing; the next open makes it new.
    if (RedoLog::holds_nothing(*file)) return true;
    RedoLog log;
    Status status = log.attach(file.get(), data_.header.identity, data_.header.checkpoints);
    if (status.code == error::kNewerVersion) {
      cannot_open(error::kNewerVersion, status.detail, name);
      return false;
    }
    if (status.code == error::kDataFileDamaged) {
      cannot_open(error::kLogDamaged,
                  name + " may hold saves not yet in " + def_.name +
                      ": keep a copy of the folder; to open the book as the data file has it, "
                      "without those saves, move " +
                      name + " out of the folder",
                  name);
      return false;
    }
    LogReach reach;
    if (status.ok())
      status =
          file_reach(*data_.file, data_.header.slot_size, data_.header.highest, reach.slots[0]);
    if (status.ok() && memo_.file)
      status =
          file_reach(*memo_.file, memo_.header.slot_size, memo_.header.highest, reach.slots[1]);
    LogState state;
    bool pending = false;
    if (status.ok())
      status = log.recover(
          data_.header.slot_size, memo_.header.slot_size, reach,
          [](const LogImage&) { return Status{}; }, state, pending);
    if (status.code == error::kLogDamaged) {
      cannot_open(error::kLogDamaged,
                  name + ": " + status.detail +
                      "; keep a copy of the folder: those saves are in no other file",
                  name);
      return false;
    }
    if (!status.ok()) {
      cannot_open(status.code, name + ": " + status.detail);
      return false;
    }
    if (pending)
      problem(name + " holds saves not yet in the data file (opening the file applies them)");
    return true;
  }

  bool scan(Store& s, int damaged) {
    const std::uint32_t size = s.header.slot_size;
    s.states.assign(s.header.highest + 1, 0);
    s.links.assign(s.header.highest + 1, 0);
    const std::uint32_t per_chunk = std::clamp<std::uint32_t>(
        (1u << 20) / size, 1, std::max<std::uint32_t>(1, s.header.highest));
    std::vector<std::uint8_t> chunk(static_cast<std::size_t>(per_chunk) * size);
    std::uint32_t live = 0;
    for (std::uint32_t first = 1; first <= s.header.highest; first += per_chunk) {
      std::uint32_t n = std::min(per_chunk, s.header.highest - first + 1);
      std::size_t got = 0;
      FileStatus fs =
          s.file->read(slot_offset(first, size), {chunk.data(), std::size_t{n} * size}, got);
      if (fs != FileStatus::ok) {
        cannot_open(code_for(fs, damaged), "");
        return false;
      }
      for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint8_t* slot = chunk.data() + std::size_t{i} * size;
        if (!slot_valid(slot, size)) {
          problem(s.name + ": slot " + std::to_string(first + i) + " is damaged");
          continue;
        }
        s.states[first + i] = slot[4];
        s.links[first + i] = slot_link(slot);
        if (slot_state(slot) == SlotState::live) {
          ++live;
          if (&s == &data_) collect_entries(slot_payload(slot), first + i);
        }
      }
    }
    if (live != s.header.count)
      problem(s.name + ": the header counts " + std::to_string(s.header.count) +
              " live slots, the file holds " + std::to_string(live));
    return true;
  }

  void check_free_list(Store& s) {
    std::vector<bool> reached(s.states.size(), false);
    std::uint32_t n = s.header.free_head;
    while (n != 0) {
      if (n >= s.states.size() || reached[n] ||
          s.states[n] != static_cast<std::uint8_t>(SlotState::free)) {
        problem(s.name + ": the list of free slots is broken at slot " + std::to_string(n));
        return;
      }
      reached[n] = true;
      n = s.links[n];
    }
    for (std::size_t i = 1; i < s.states.size(); ++i) {
      if (s.states[i] == static_cast<std::uint8_t>(SlotState::free) && !reached[i]) {
        problem(s.name + ": free slot " + std::to_string(i) + " is not in the list of free slots");
        return;
      }
    }
  }

  void check_memo_links() {
    if (def_.memo_size == 0) return;
    check_free_list(memo_);
    constexpr auto kLive = static_cast<std::uint8_t>(SlotState::live);
    for (std::size_t r = 1; r < data_.states.size(); ++r) {
      if (data_.states[r] != kLive || data_.links[r] == 0) continue;
      std::uint32_t m = data_.links[r];
      if (m >= memo_.states.size() || memo_.states[m] != kLive || memo_.links[m] != r)
        problem("record " + std::to_string(r) + " links to memo " + std::to_string(m) +
                ", which is not its memo");
    }
    for (std::size_t m = 1; m < memo_.states.size(); ++m) {
      if (memo_.states[m] != kLive) continue;
      std::uint32_t r = memo_.links[m];
      if (r >= data_.states.size() || data_.states[r] != kLive || data_.links[r] != m)
        problem(memo_.name + ": memo " + std::to_string(m) + " belongs to no record");
    }
  }

  void collect_entries(const std::uint8_t* record, std::uint32_t n) {
    if (layouts_.empty()) {
      for (const KeyDef& key : def_.keys) layouts_.emplace_back(def_, key);
      for (const KeyLayout& layout : layouts_)
        expected_.emplace_back(layout.entry_size(), kSortBytes / layouts_.size(), spill_);
    }
    std::uint8_t entry[260];
    for (std::size_t k = 0; k < layouts_.size() && sorting_.ok(); ++k) {
      if (!layouts_[k].make_value(record, entry)) continue;
      base::put_be32(entry + layouts_[k].value_size(), n);
      sorting_ = expected_[k].add(entry);
    }
  }

  // The next entry key k should hold, or null after the last.
  const std::uint8_t* next_expected(std::size_t k) {
    const std::uint8_t* entry = nullptr;
    if (k < expected_.size() && sorting_.ok()) sorting_ = expected_[k].next(entry);
    return sorting_.ok() ? entry : nullptr;
  }

  void check_key(std::size_t k) {
    std::string name = key_file_name(def_.name, static_cast<int>(k + 1));
    KeyLayout layout(def_, def_.keys[k]);
    if (k < expected_.size()) sorting_ = expected_[k].finish();
    if (!sorting_.ok()) return;
    std::unique_ptr<File> file;
    FileStatus fs = files_.open(path(name), OpenMode::read_only_unmapped, file);
    if (fs != FileStatus::ok) {
      const std::string why = error_text_of(code_for(fs, error::kIoError), name);
      problem(fs == FileStatus::not_found ? name + " is missing"
              : why.starts_with(name)     ? why
                                          : name + " cannot be read: " + why);
      return;
    }
    KeyTree tree;
    Status status = tree.open(
        file.get(),
        {static_cast<std::uint32_t>(k + 1), static_cast<std::uint32_t>(layout.entry_size()),
         layout.signature(), data_.header.identity},
        data_.header.generation);
    if (!status.ok()) {
      problem(name + ": " + (status.detail.empty() ? error_text_of(status.code) : status.detail));
      return;
    }
    // Both runs come in order: count what is in one and not the other.
    const std::size_t e = layout.entry_size();
    std::size_t missing = 0, extra = 0;
    const std::uint8_t* want = next_expected(k);
    std::vector<std::string> problems;
    tree.verify(problems, [&](const std::uint8_t* have) {
      while (want != nullptr && std::memcmp(want, have, e) < 0) {
        ++missing;
        want = next_expected(k);
      }
      if (want != nullptr && std::memcmp(want, have, e) == 0) {
        want = next_expected(k);
      } else {
        ++extra;
      }
    });
    for (const std::string& p : problems) problem(name + ": " + p);
    if (!problems.empty()) return;
    for (; want != nullptr; want = next_expected(k)) ++missing;
    if (missing > 0)
      problem(name + " (" + def_.keys[k].name + "): " + std::to_string(missing) +
              " records have no entry");
    if (extra > 0)
      problem(name + " (" + def_.keys[k].name + "): " + std::to_string(extra) +
              " entries match no record");
  }

  const FileDef& def_;
  platform::FileSystem& files_;
  std::string directory_;
  CheckResult result_;
  Store data_;
  Store memo_;
  SpillFile spill_;
  std::vector<KeyLayout> layouts_;
  std::vector<EntrySorter> expected_;
  Status sorting_;  // the first failure of the work file, which stops the check
};

}  // namespace

CheckResult check_file(const FileDef& def, platform::FileSystem& files,
                       const std::string& directory) {
  return Checker(def, files, directory).run();
}

}  // namespace kithly::store
