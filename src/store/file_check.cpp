#include "store/file_check.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/bytes.h"
#include "store/committed_read.h"
#include "store/entry_sorter.h"
#include "store/file_errors.h"
#include "store/key_layout.h"
#include "store/key_tree.h"
#include "store/keyed_file.h"
#include "store/redo_log.h"
#include "store/slot_scan.h"
#include "store/spill_file.h"
#include "store/store_format.h"

namespace kithly::store {
namespace {

using platform::File;
using platform::FileStatus;
using platform::OpenMode;

constexpr std::size_t kMaxProblems = 50;

struct Store {
  std::unique_ptr<File> file;
  StoreHeader header;
  std::string name;
  // Per slot: 0 damaged or missing, else the state; and the link.
  std::vector<std::uint8_t> states;
  std::vector<std::uint32_t> links;
  std::vector<std::string> damaged;  // its slots' problems, in order
};

class Checker {
 public:
  Checker(const FileDef& def, platform::FileSystem& files, const std::string& directory,
          std::size_t sort_bytes)
      : def_(def),
        files_(files),
        directory_(directory),
        sort_bytes_(sort_bytes),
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
    if (!scan()) return result_;
    for (std::size_t k = 0; k < def_.keys.size() && sorting_.ok(); ++k) check_key(k);
    if (!sorting_.ok()) return cannot_open(sorting_.code, sorting_.detail);
    note_older_keys();
    if (result_.problems.empty()) {
      result_.outcome = CheckResult::Outcome::consistent;
      result_.summary = def_.name + ": consistent, " + std::to_string(found_.records) +
                        (found_.records == 1 ? " record" : " records");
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
          [&](const LogImage& image) {
            logged_[logged_key(image.store, image.slot)].assign(image.bytes,
                                                                image.bytes + image.size);
            return Status{};
          },
          state, pending);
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
    // A crash leaves them there: the slots are judged as the next start will find them.
    if (pending) {
      saves_waiting_ = true;
      take_state(state);
      result_.notes.push_back(name + " holds saves not yet in " + def_.name +
                              ": the next start of KITHLY applies them and rebuilds the keys");
    }
    return true;
  }

  // Keys a crash or a fault left behind the data file: the next open rebuilds them, and a
  // log that holds saves says so already.
  void note_older_keys() {
    if (older_keys_.empty() || saves_waiting_) return;
    std::string names;
    for (const std::string& name : older_keys_) names += (names.empty() ? "" : ", ") + name;
    const bool one = older_keys_.size() == 1;
    result_.notes.push_back(names + (one ? " is" : " are") + " older than " + def_.name +
                            ": the next start of KITHLY rebuilds " + (one ? "it" : "them"));
  }

  void take_state(const LogState& s) {
    data_.header.generation = s.generation;
    data_.header.highest = s.highest;
    data_.header.count = s.count;
    data_.header.free_head = s.free_head;
    memo_.header.highest = s.memo_highest;
    memo_.header.count = s.memo_count;
    memo_.header.free_head = s.memo_free_head;
  }

  bool scan() {
    data_.states.assign(std::size_t{data_.header.highest} + 1, 0);
    data_.links.assign(std::size_t{data_.header.highest} + 1, 0);
    memo_.states.assign(std::size_t{memo_.header.highest} + 1, 0);
    memo_.links.assign(std::size_t{memo_.header.highest} + 1, 0);
    std::vector<std::string> links;  // records whose memo is not theirs
    auto seen = [](Store& s, const ScannedSlot& slot) {
      if (!slot.sound) {
        s.damaged.push_back(s.name + ": slot " + std::to_string(slot.number) + " is damaged");
        return;
      }
      s.states[slot.number] = slot.bytes[4];
      s.links[slot.number] = slot_link(slot.bytes);
    };
    Status status = scan_slots(
        {data_.file.get(), data_.header.slot_size, data_.header.highest},
        {memo_.file.get(), memo_.header.slot_size, memo_.header.highest}, logged_,
        [&](const ScannedSlot& slot) { seen(memo_, slot); },
        [&](const ScannedSlot& slot) {
          seen(data_, slot);
          if (!slot.sound || slot_state(slot.bytes) != SlotState::live) return;
          if (slot.whole) {
            collect_entries(slot_payload(slot.bytes), slot.number);
          } else {
            links.push_back("record " + std::to_string(slot.number) + " links to memo " +
                            std::to_string(slot_link(slot.bytes)) + ", which is not its memo");
          }
        },
        found_);
    if (!status.ok()) {
      cannot_open(status.code, "");
      return false;
    }
    report_slots(data_, found_.first_missing != 0, missing_records(def_.name, found_));
    if (def_.memo_size > 0) {
      const std::string first = std::to_string(found_.first_missing_memo);
      report_slots(
          memo_, found_.first_missing_memo != 0,
          (found_.first_missing_memo == found_.last_missing_memo
               ? "memo " + first + " is"
               : "memos " + first + " to " + std::to_string(found_.last_missing_memo) + " are") +
              " missing: " + memo_.name + " is cut short");
    }
    check_free_list(data_);
    if (def_.memo_size == 0) return true;
    check_free_list(memo_);
    for (std::string& text : links) problem(std::move(text));
    for (std::uint32_t m : found_.stray_memos)
      problem(memo_.name + ": memo " + std::to_string(m) + " belongs to no record");
    return true;
  }

  // The damaged slots of a store, then what a cut took of it; the count of live slots is
  // known only for a file that holds them all.
  void report_slots(Store& s, bool cut, std::string missing) {
    for (std::string& text : s.damaged) problem(std::move(text));
    if (cut) {
      problem(std::move(missing));
      return;
    }
    std::uint32_t live = 0;
    for (std::uint8_t state : s.states) live += state == static_cast<std::uint8_t>(SlotState::live);
    if (live != s.header.count)
      problem(s.name + ": the header counts " + std::to_string(s.header.count) +
              " live slots, the file holds " + std::to_string(live));
  }

  // Follows the links from the head, then looks for free slots the walk did not meet. Each part
  // stops at its first fault, since one broken link can cut off many slots.
  void check_free_list(Store& s) {
    std::vector<bool> reached(s.states.size(), false);
    std::uint32_t n = s.header.free_head;
    while (n != 0) {
      // The range test comes first because it guards both lookups. `reached` ends a loop: with
      // head 5, 5 linking to 3 and 3 back to 5, the list is reported broken at slot 5.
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

  void collect_entries(const std::uint8_t* record, std::uint32_t n) {
    if (layouts_.empty()) {
      for (const KeyDef& key : def_.keys) layouts_.emplace_back(def_, key);
      for (const KeyLayout& layout : layouts_)
        expected_.emplace_back(layout.entry_size(), sort_bytes_ / layouts_.size(), spill_);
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
    // With no live record there are no sorters, and null here makes each entry found in a key file
    // an extra one.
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
    if (!status.ok() && status.detail == kKeyFileOlder) {
      // The next open rebuilds it, and a log that holds saves says so already.
      older_keys_.push_back(name);
      return;
    }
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
  std::size_t sort_bytes_;
  CheckResult result_;
  Store data_;
  Store memo_;
  LoggedSlots logged_;
  SlotFindings found_;
  bool saves_waiting_ = false;  // in the log, laid over the slots
  std::vector<std::string> older_keys_;
  // Shared by the sorters in `expected_`, which keep a reference to it, so a Checker must not be
  // copied or moved once they exist.
  SpillFile spill_;
  std::vector<KeyLayout> layouts_;
  std::vector<EntrySorter> expected_;
  Status sorting_;  // the first failure of the work file, which stops the check
};

}  // namespace

CheckResult check_file(const FileDef& def, platform::FileSystem& files,
                       const std::string& directory, std::size_t sort_bytes) {
  return Checker(def, files, directory, sort_bytes).run();
}

}  // namespace kithly::store
