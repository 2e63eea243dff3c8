#include "workloads.h"

#include <algorithm>
#include <vector>

#include "failure.h"
#include "kithly_store.h"
#include "platform/file_system.h"
#include "platform/posix_file_system.h"
#include "sqlite_store.h"
#include "timing.h"

namespace kithly::bench {

namespace {

[[noreturn]] void die(const char* what) {
  fail(what);
}

// What the disk allows: bare record-sized writes, each made durable. Appended at the end of
// a file and synced whole, as a log that grows does; or written over a file made whole
// beforehand and synced for their data alone, as the redo log does.
class FloorFile {
 public:
  // `writes` matters only in place, where it sets the length written and synced ahead.
  // write_durably must then be called no more than that many times, or the file would grow again
  // and sync_data would no longer measure a plain overwrite.
  FloorFile(platform::FileSystem& files, const std::string& directory, const char* name, int writes,
            bool in_place)
      : in_place_(in_place) {
    if (files.open(platform::join_path(directory, name), platform::OpenMode::create_trunc, file_) !=
        platform::FileStatus::ok)
      die("cannot create the floor file");
    if (in_place_) {
      std::vector<std::uint8_t> zeros(static_cast<std::size_t>(writes) * slot_.size(), 0);
      if (file_->write(0, zeros) != platform::FileStatus::ok ||
          file_->sync() != platform::FileStatus::ok)
        die("cannot write the floor file");
    }
  }
  void write_durably() {
    // Slots follow one another without gaps: the third call sees writes_ at 2 and starts two
    // record sizes in.
    std::uint64_t offset = static_cast<std::uint64_t>(writes_++) * slot_.size();
    if (file_->write(offset, slot_) != platform::FileStatus::ok ||
        (in_place_ ? file_->sync_data() : file_->sync()) != platform::FileStatus::ok)
      die("cannot write the floor file");
  }

 private:
  std::unique_ptr<platform::File> file_;
  std::vector<std::uint8_t> slot_ = std::vector<std::uint8_t>(sizeof(book::NamesRecord), 'x');
  bool in_place_;
  int writes_ = 0;
};

}  // namespace

void run_workloads(const std::string& directory, const BenchOptions& options,
                   void (*report)(const Timing&)) {
  platform::PosixFileSystem files;
  const std::string sqlite_path = platform::join_path(directory, "names.sqlite");
  auto ours = std::make_unique<KithlyStore>(files, directory);
  auto theirs = std::make_unique<SqliteStore>(sqlite_path);
  ours->create();
  theirs->create_table();

  std::vector<Person> people;
  people.reserve(static_cast<std::size_t>(options.records));
  PeopleGenerator generator;
  for (std::int64_t i = 0; i < options.records; ++i) people.push_back(generator.next());

  Timing bulk{"bulk_add"};
  bulk.kithly_s = seconds([&] {
    ours->begin_batch();
    for (const Person& p : people) ours->add(p);
    ours->commit_batch();
  });
  // As a careful user loads SQLite: the rows first, then the indexes, in one transaction.
  bulk.sqlite_s = seconds([&] {
    theirs->begin();
    for (const Person& p : people) theirs->add(p);
    theirs->create_indexes();
    theirs->commit();
  });
  if (options.runs(bulk.name)) report(bulk);
  people.clear();
  people.shrink_to_fit();

  if (options.runs("page_read")) {
    std::vector<std::string> starts;
    for (int i = 0; i < options.page_reads; ++i) starts.push_back(generator.random_last_name());
    Timing pages{"page_read"};
    std::int64_t ours_read = 0, theirs_read = 0;
    pages.kithly_s = seconds([&] {
      for (const std::string& s : starts) ours_read += ours->read_page(s, options.page_size);
    });
    pages.sqlite_s = seconds([&] {
      for (const std::string& s : starts) theirs_read += theirs->read_page(s, options.page_size);
    });
    if (ours_read != theirs_read) die("page_read: the stores read different numbers of records");
    report(pages);
  }
  if (options.runs("ordered_scan")) {
    Timing scan{"ordered_scan"};
    std::int64_t ours_scanned = 0, theirs_scanned = 0;
    scan.kithly_s = seconds([&] { ours_scanned = ours->scan_by_last_name(); });
    scan.sqlite_s = seconds([&] { theirs_scanned = theirs->scan_by_last_name(); });
    if (ours_scanned != theirs_scanned) die("ordered_scan: the stores hold different records");
    report(scan);
  }
  if (options.runs("rebuild")) {
    Timing rebuild{"rebuild"};
    rebuild.kithly_s = seconds([&] { ours->rebuild_keys(); });
    theirs->drop_indexes();
    rebuild.sqlite_s = seconds([&] { theirs->create_indexes(); });
    report(rebuild);
  }

  if (options.runs("durable_add")) {
    // In rounds, the four taking turns, so that the disk's own background work (writing
    // back what the workloads before left) weighs on all of them alike.
    std::vector<Person> more;
    for (int i = 0; i < options.durable_adds; ++i) more.push_back(generator.next());
    FloorFile floor(files, directory, "floor.bin", options.durable_adds, false);
    FloorFile floor_in_place(files, directory, "floor-in-place.bin", options.durable_adds, true);
    Timing durable{"durable_add"};
    durable.floor_s = 0;
    durable.floor_in_place_s = 0;
    constexpr int kRound = 50;
    for (int start = 0; start < options.durable_adds; start += kRound) {
      int end = std::min(start + kRound, options.durable_adds);
      durable.kithly_s += seconds([&] {
        for (int i = start; i < end; ++i) ours->add(more[i]);
      });
      durable.sqlite_s += seconds([&] {
        for (int i = start; i < end; ++i) theirs->add(more[i]);
      });
      *durable.floor_s += seconds([&] {
        for (int i = start; i < end; ++i) floor.write_durably();
      });
      *durable.floor_in_place_s += seconds([&] {
        for (int i = start; i < end; ++i) floor_in_place.write_durably();
      });
    }
    report(durable);
  }

  ours->close();
  theirs.reset();
  if (!options.runs("open_first_page")) return;
  Timing open{"open_first_page"};
  open.kithly_s = seconds([&] {
    for (int i = 0; i < options.opens; ++i) {
      ours->open();
      ours->read_page("", options.page_size);
      ours->close();
    }
  });
  open.sqlite_s = seconds([&] {
    for (int i = 0; i < options.opens; ++i) {
      SqliteStore reopened(sqlite_path, SqliteSetup::open_and_read);
      reopened.read_page("", options.page_size);
    }
  });
  report(open);
}

}  // namespace kithly::bench
