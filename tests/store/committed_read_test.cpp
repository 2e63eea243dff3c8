#include "store/committed_read.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform_doubles/forwarding_files.h"
#include "platform_doubles/memory_file_system.h"
#include "store/keyed_file.h"
#include "store/people.h"
#include "store/store_format.h"

// The reader beside the program hands on the records in key order, each as one committed
// state has it, while the program goes on saving between the records it hands on.
namespace kithly::store {
namespace {

using platform::FileStatus;
using platform::MemoryFileSystem;
using platform::OpenMode;
using testing::PeopleBuffers;

// Records 1 Charlie (memo), 2 Alpha, 3 without a name and 4 Bravo (memo, in the slot of a
// record deleted), on disk with the redo log empty, so that a save rewrites them in place
// under the reader; the program keeps the file open.
struct Book {
  Book() {
    program.create();
    add("Charlie", "C", "memo of charlie");
    add("Alpha", "A", "");
    add("", "", "");
    add("Delta", "D", "");
    program.remove();
    add("Bravo", "B", "memo of bravo");
    program.close();
    program.open();
    EXPECT_EQ(program.error_code(), 0) << program.error_detail();
  }

  void add(std::string_view lname, std::string_view fname, std::string_view memo) {
    b.set(lname, fname, 1, 2, "Cat", "Co");
    b.set_memo(memo);
    program.add();
  }

  bool edit(std::uint32_t n, std::string_view fname, std::string_view memo) {
    program.get(n);
    b.person.fname = fname;
    b.set_memo(memo);
    program.put();
    return program.error_code() == 0;
  }

  // "n lname/fname/memo" for each record handed on; `between` runs once, after the first.
  std::vector<std::string> read(const std::function<void()>& between, Status& status,
                                std::uint64_t kept_bytes = 0, const CommittedFilter& wanted = {}) {
    std::vector<std::string> seen;
    PeopleBuffers r;
    status = read_committed(
        fs, "d", testing::people_def(), testing::kByLname, r.record(), r.memo_span(),
        [&](std::uint32_t n) {
          seen.push_back(std::to_string(n) + " " + r.person.lname.clip() + "/" +
                         r.person.fname.clip() + "/" + r.memo_text());
          if (seen.size() == 1 && between) between();
        },
        found, kept_bytes, wanted);
    return seen;
  }

  MemoryFileSystem fs;
  PeopleBuffers b;
  KeyedFile program{testing::people_def(), b.record(), b.memo_span(), fs, "d"};
  CommittedFindings found;
};

TEST(CommittedRead, SavesBetweenTheRecordsHandedOn) {
  const std::vector<std::string> before = {"2 Alpha/A/", "4 Bravo/B/memo of bravo",
                                           "1 Charlie/C/memo of charlie", "3 //"};
  struct Case {
    const char* name;
    std::function<bool(Book&)> save;
    std::vector<std::string> seen;
  };
  const Case cases[] = {
      {"nothing saved", nullptr, before},
      {"a record still to come changes, its memo too",
       [](Book& t) { return t.edit(1, "New", "new memo"); },
       {"2 Alpha/A/", "4 Bravo/B/memo of bravo", "1 Charlie/New/new memo", "3 //"}},
      {"a record to come loses its memo",
       [](Book& t) { return t.edit(4, "B", ""); },
       {"2 Alpha/A/", "4 Bravo/B/", "1 Charlie/C/memo of charlie", "3 //"}},
      {"a record to come is deleted",
       [](Book& t) {
         t.program.get(4);
         t.program.remove();
         return t.program.error_code() == 0;
       },
       {"2 Alpha/A/", "1 Charlie/C/memo of charlie", "3 //"}},
      {"the record handed on changes", [](Book& t) { return t.edit(2, "X", "x"); }, before},
      {"a record is added after the one handed on, and one to come changes",
       [](Book& t) {
         t.add("Echo", "E", "");
         return t.program.error_code() == 0 && t.edit(1, "New", "");
       },
       {"2 Alpha/A/", "4 Bravo/B/memo of bravo", "1 Charlie/New/", "5 Echo/E/", "3 //"}},
  };
  // Records read again as they are handed on show what a save changed in those still to
  // come; records kept from the first pass show the state that pass found.
  for (const bool kept : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (kept ? ", kept" : ", read again"));
      Book book;
      Status status;
      std::vector<std::string> seen = book.read(
          [&] {
            if (c.save) {
              EXPECT_TRUE(c.save(book)) << book.program.error_detail();
            }
          },
          status, kept ? kKeptSlotBytes : 0);
      EXPECT_TRUE(status.ok()) << status.detail;
      EXPECT_EQ(seen, kept ? before : c.seen);
      EXPECT_EQ(book.found.records, seen.size());
      EXPECT_TRUE(book.found.damaged.empty());
    }
}

// A filter sees each record with the mark of its own memo, and only the records it passes are
// read again: those a save changes after the pass are judged again, the others never are.
TEST(CommittedRead, AFilterHandsOnOnlyTheRecordsItPasses) {
  const CommittedFilter wanted{
      [](std::span<const char> memo) {
        return std::uint8_t{std::string_view(memo.data(), memo.size()).find("bravo") !=
                            std::string_view::npos};
      },
      [](std::span<const std::uint8_t> bytes, std::uint8_t mark) {
        return mark == 1 || bytes[0] == 'A';
      }};
  const std::vector<std::string> passed = {"2 Alpha/A/", "4 Bravo/B/memo of bravo"};
  struct Case {
    const char* name;
    std::function<bool(Book&)> save;
    std::vector<std::string> seen;
  };
  const Case cases[] = {
      {"nothing saved", nullptr, passed},
      {"a record left out comes to pass", [](Book& t) { return t.edit(1, "C", "bravo too"); },
       passed},
      {"a record to come no longer passes",
       [](Book& t) { return t.edit(4, "B", "other"); },
       {"2 Alpha/A/"}},
      {"a record to come changes and still passes",
       [](Book& t) { return t.edit(4, "N", "bravo"); },
       {"2 Alpha/A/", "4 Bravo/N/bravo"}},
  };
  for (const bool kept : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (kept ? ", kept" : ", read again"));
      Book book;
      Status status;
      std::vector<std::string> seen = book.read(
          [&] {
            if (c.save) {
              EXPECT_TRUE(c.save(book)) << book.program.error_detail();
            }
          },
          status, kept ? kKeptSlotBytes : 0, wanted);
      EXPECT_TRUE(status.ok()) << status.detail;
      EXPECT_EQ(seen, kept ? passed : c.seen);
      EXPECT_EQ(book.found.records, seen.size());
    }
}

// Names that share their first letters, past any short prefix, are still handed on in the
// order of the whole key, then by record number.
TEST(CommittedRead, RecordsSharingALongStartOfTheirKeyAreHandedOnInKeyOrder) {
  MemoryFileSystem fs;
  PeopleBuffers b;
  KeyedFile program{testing::people_def(), b.record(), b.memo_span(), fs, "d"};
  program.create();
  const char* const people[][2] = {{"Featherstonehaughs", "Zed"},
                                   {"Featherstonehaugh", "Bea"},
                                   {"Featherstonehaughs", "Al"},
                                   {"Featherstonehaugh", "Bea"},
                                   {"Featherstonehaugh", "Ann"},
                                   {"", ""},
                                   {"Feather", "Cy"}};
  for (const auto& [lname, fname] : people) {
    b.set(lname, fname);
    program.add();
  }
  ASSERT_EQ(program.error_code(), 0) << program.error_detail();
  std::vector<std::string> seen;
  PeopleBuffers r;
  CommittedFindings found;
  const Status status = read_committed(
      fs, "d", testing::people_def(), testing::kByLname, r.record(), r.memo_span(),
      [&](std::uint32_t n) {
        seen.push_back(std::to_string(n) + " " + r.person.lname.clip() + "/" +
                       r.person.fname.clip());
      },
      found, 0);
  ASSERT_TRUE(status.ok()) << status.detail;
  EXPECT_EQ(seen, (std::vector<std::string>{"7 Feather/Cy", "5 Featherstonehaugh/Ann",
                                            "2 Featherstonehaugh/Bea", "4 Featherstonehaugh/Bea",
                                            "3 Featherstonehaughs/Al", "1 Featherstonehaughs/Zed",
                                            "6 /"}));
}

// One save that changes a record handed on and one to come cannot be shown whole any more:
// the read stops and says so, having handed on only records of one committed state.
TEST(CommittedRead, ASaveAcrossRecordsHandedOnAndToComeStopsTheRead) {
  Book book;
  Status status;
  std::vector<std::string> seen = book.read(
      [&] {
        book.program.begin_batch();
        EXPECT_TRUE(book.edit(2, "X", "") && book.edit(1, "Y", ""));
        book.program.commit_batch();
        EXPECT_EQ(book.program.error_code(), 0) << book.program.error_detail();
      },
      status);
  EXPECT_EQ(status.code, error::kIoError);
  EXPECT_NE(status.detail.find("PEOPLE.DAT changed while it was read"), std::string::npos)
      << status.detail;
  EXPECT_EQ(seen, (std::vector<std::string>{"2 Alpha/A/", "4 Bravo/B/memo of bravo"}));
}

TEST(CommittedRead, DamageIsNamedAndEveryOtherRecordHandedOn) {
  Book book;
  book.program.close();
  ASSERT_EQ(book.program.error_code(), 0);
  MemoryFileSystem& fs = book.fs;
  const std::uint32_t data_slot = testing::people_def().record_size + kSlotOverhead;
  const std::uint32_t memo_slot = testing::kPersonMemo + kSlotOverhead;
  auto flip = [&](const std::string& path, std::uint64_t at) {
    std::vector<std::uint8_t> bytes = *fs.contents(path);
    bytes[at] ^= 0x20;
    fs.set_contents(path, bytes);
  };
  flip("d/PEOPLE.DAT", slot_offset(2, data_slot) + 20);  // Alpha
  flip("d/PEOPLE.MEM", slot_offset(2, memo_slot) + 20);  // Bravo's memo
  Status status;
  std::vector<std::string> seen = book.read(nullptr, status);
  ASSERT_TRUE(status.ok()) << status.detail;
  EXPECT_EQ(seen, (std::vector<std::string>{"1 Charlie/C/memo of charlie", "3 //"}));
  EXPECT_EQ(book.found.damaged, (std::vector<std::uint32_t>{2, 4}));
  EXPECT_EQ(book.found.bad_memos, std::vector<std::uint32_t>{2});
  EXPECT_TRUE(book.found.stray_memos.empty());
}

TEST(CommittedRead, RecordsPastTheEndOfADataFileCutShortAreNamedAsMissing) {
  Book book;
  book.program.close();
  const std::uint32_t data_slot = testing::people_def().record_size + kSlotOverhead;
  std::vector<std::uint8_t> bytes = *book.fs.contents("d/PEOPLE.DAT");
  bytes.resize(slot_offset(3, data_slot) + data_slot / 2);
  book.fs.set_contents("d/PEOPLE.DAT", bytes);
  Status status;
  std::vector<std::string> seen = book.read(nullptr, status);
  ASSERT_TRUE(status.ok()) << status.detail;
  EXPECT_EQ(seen, (std::vector<std::string>{"2 Alpha/A/", "1 Charlie/C/memo of charlie"}));
  EXPECT_EQ(missing_records("PEOPLE.DAT", book.found),
            "records 3 to 4 are missing: PEOPLE.DAT is cut short");
  EXPECT_EQ(book.found.stray_memos, std::vector<std::uint32_t>{2});
}

// Hands the files of `inner` on; after each read of PEOPLE.DAT's slots from the first on
// (a first pass), it puts the other of two sound images in place of record 2's slot,
// as a save that leaves the header and the log as they were.
class SlotChangingFiles final : public platform::ForwardingFileSystem {
 public:
  SlotChangingFiles(MemoryFileSystem& inner, std::vector<std::uint8_t> a,
                    std::vector<std::uint8_t> b)
      : ForwardingFileSystem(inner), images_{std::move(a), std::move(b)} {}

  FileStatus open(const std::string& path, OpenMode mode,
                  std::unique_ptr<platform::File>& out) override {
    FileStatus fs = inner_.open(path, mode, out);
    if (fs == FileStatus::ok && path == "d/PEOPLE.DAT")
      out = std::make_unique<Watched>(*this, std::move(out));
    return fs;
  }

  int swaps = 0;

 private:
  class Watched final : public platform::ForwardingFile {
   public:
    Watched(SlotChangingFiles& owner, std::unique_ptr<platform::File> file)
        : ForwardingFile(std::move(file)), owner_(owner) {}
    FileStatus read(std::uint64_t offset, std::span<std::uint8_t> out, std::size_t& got) override {
      FileStatus fs = file_->read(offset, out, got);
      const auto slot_size = static_cast<std::uint32_t>(owner_.images_[0].size());
      if (offset == slot_offset(1, slot_size) && out.size() > slot_size) owner_.swap();
      return fs;
    }

   private:
    SlotChangingFiles& owner_;
  };

  void swap() {
    std::unique_ptr<platform::File> file;
    ASSERT_EQ(inner_.open("d/PEOPLE.DAT", OpenMode::read_write, file), FileStatus::ok);
    const auto& image = images_[swaps++ % 2];
    const std::uint32_t size = static_cast<std::uint32_t>(image.size());
    ASSERT_EQ(file->write(slot_offset(2, size), image), FileStatus::ok);
  }

  std::vector<std::uint8_t> images_[2];
};

// A record that a save changes again after every pass, and before it is handed on, ends the
// read with an error once the passes run out, rather than spinning for ever.
TEST(CommittedRead, AFileThatChangesUnderEveryPassIsReportedAfterItsPasses) {
  Book book;
  const std::uint32_t data_slot = testing::people_def().record_size + kSlotOverhead;
  auto slot_2 = [&] {
    const std::vector<std::uint8_t> bytes = *book.fs.contents("d/PEOPLE.DAT");
    const auto at = static_cast<std::ptrdiff_t>(slot_offset(2, data_slot));
    return std::vector<std::uint8_t>(bytes.begin() + at, bytes.begin() + at + data_slot);
  };
  const std::vector<std::uint8_t> alpha = slot_2();
  ASSERT_TRUE(book.edit(2, "X", ""));
  book.program.close();
  ASSERT_EQ(book.program.error_code(), 0) << book.program.error_detail();
  SlotChangingFiles files(book.fs, alpha, slot_2());
  PeopleBuffers r;
  int handed = 0;
  const Status status = read_committed(
      files, "d", testing::people_def(), testing::kByLname, r.record(), r.memo_span(),
      [&](std::uint32_t) { ++handed; }, book.found, 0);
  EXPECT_EQ(status.code, error::kIoError);
  EXPECT_EQ(status.detail, "PEOPLE.DAT kept changing while it was read");
  EXPECT_EQ(handed, 0);
  EXPECT_GT(files.swaps, 1);
}

// A reader that comes at the instant a save fails, at each write and sync of it, never
// hands on that save: while the program writes its log entry and learns whether the entry
// was synced, the reader waits to read the log (here, where nothing can wait, it is refused).
TEST(CommittedRead, AReaderAsASaveFailsNeverSeesThatSave) {
  const std::vector<std::string> before = {"2 Alpha/A/", "4 Bravo/B/memo of bravo",
                                           "1 Charlie/C/memo of charlie", "3 //"};
  const std::vector<std::string> after = {"2 Alpha/A/", "4 Bravo/B/memo of bravo",
                                          "1 Charlie/New/new memo", "3 //"};
  int refused = 0;
  for (int point = 1;; ++point) {
    SCOPED_TRACE("the save fails at call " + std::to_string(point));
    Book book;
    bool ran = false;
    Status status;
    std::vector<std::string> seen;
    book.fs.inject(point, MemoryFileSystem::Fault::io_error, [&] {
      ran = true;
      seen = book.read(nullptr, status);
    });
    book.edit(1, "New", "new memo");
    book.fs.clear_fault();
    if (!ran) break;
    refused += status.code == error::kAccessDenied;
    if (!status.ok()) continue;
    if (saved(book.program))
      EXPECT_TRUE(seen == before || seen == after) << ::testing::PrintToString(seen);
    else
      EXPECT_EQ(seen, before);
  }
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace kithly::store
