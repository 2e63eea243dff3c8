#include "store/committed_index.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform_doubles/memory_file_system.h"
#include "store/keyed_file.h"
#include "store/people.h"
#include "store/store_format.h"

// Records looked up by key value beside the program that has the file open: as the pass
// found them, and a record that a save changed since is reported, never handed on changed.
namespace kithly::store {
namespace {

using platform::MemoryFileSystem;
using testing::PeopleBuffers;

// Records 1 Charlie (memo), 2 Alpha, 3 Same, 4 Same (memo), on disk with the redo log
// empty, so that a save rewrites them in place under the reader; the program keeps the
// file open.
struct Book {
  Book() {
    program.create();
    add("Charlie", "C", "memo of charlie");
    add("Alpha", "A", "");
    add("Same", "S", "");
    add("Same", "S", "memo of the second");
    program.close();
    program.open();
    EXPECT_EQ(program.error_code(), 0) << program.error_detail();
  }

  void add(std::string_view lname, std::string_view fname, std::string_view memo) {
    b.set(lname, fname, 1, 2, "Cat", "Co");
    b.set_memo(memo);
    program.add();
  }

  // "lname/fname/memo" of each record from the first with a key value not lower than the
  // name's on, up to `count` of them, or the error's detail.
  std::string look_up(CommittedIndex& index, std::string_view lname, std::string_view fname,
                      std::size_t count = 1) {
    PeopleBuffers r;
    r.set(lname, fname);
    std::string seen;
    for (std::size_t place = index.seek(r.record()); place < index.end() && count > 0;
         ++place, --count) {
      Status status = index.read(place, r.record(), r.memo_span());
      if (!status.ok()) return seen + status.detail;
      seen += r.person.lname.clip() + "/" + r.person.fname.clip() + "/" + r.memo_text() + " ";
    }
    return seen.empty() ? "the end" : seen.substr(0, seen.size() - 1);
  }

  MemoryFileSystem fs;
  PeopleBuffers b;
  KeyedFile program{testing::people_def(), b.record(), b.memo_span(), fs, "d"};
};

TEST(CommittedIndex, FindsARecordByItsKeyValue) {
  Book book;
  CommittedIndex index;
  ASSERT_TRUE(index.open(book.fs, "d", testing::people_def(), testing::kByLname).ok());
  EXPECT_EQ(book.look_up(index, "Charlie", "C"), "Charlie/C/memo of charlie");
  EXPECT_EQ(book.look_up(index, "alpha", "a"), "Alpha/A/");  // a-z as A-Z, as the keys have it
  // Equal values by record number, and on in key order.
  EXPECT_EQ(book.look_up(index, "Same", "S", 3), "Same/S/ Same/S/memo of the second");
  EXPECT_EQ(book.look_up(index, "Bravo", "B", 2), "Charlie/C/memo of charlie Same/S/");
  EXPECT_EQ(book.look_up(index, "Zulu", "Z"), "the end");
  EXPECT_EQ(book.look_up(index, "", "", 4), "the end");  // no key value, after every value
  EXPECT_EQ(index.findings().records, 4u);
  // The records that share a last name lie together, told from the pass's key values.
  PeopleBuffers same;
  same.set("same", "A");
  const std::size_t at = index.seek(same.record());
  ASSERT_EQ(at + 2, index.end());
  EXPECT_TRUE(index.has_sought(at, 1) && index.has_sought(at + 1, 1));
  EXPECT_FALSE(index.has_sought(at, 2));
  same.set("Charlie", "C");
  EXPECT_FALSE(index.has_sought(index.seek(same.record()) + 1, 1));
}

// The program saves after the pass. A record read again must be as the pass found it; one
// that the pass kept is handed on as the pass found it.
TEST(CommittedIndex, SavesOfTheProgramAfterThePass) {
  const std::string changed = "PEOPLE.DAT changed while it was read; read it again";
  struct Case {
    const char* name;
    std::function<void(Book&)> save;
    const char* read_again;  // what a look-up of Charlie gives when records are read again
  };
  const Case cases[] = {
      {"the record changes",
       [](Book& t) {
         t.program.get(1);
         t.b.person.fname = "C";
         t.b.set_memo("a new memo");
         t.program.put();
       },
       changed.c_str()},
      {"the record is deleted",
       [](Book& t) {
         t.program.get(1);
         t.program.remove();
       },
       changed.c_str()},
      {"another record changes",
       [](Book& t) {
         t.program.get(2);
         t.b.person.company = "New";
         t.program.put();
       },
       "Charlie/C/memo of charlie"},
  };
  for (const bool kept : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (kept ? ", kept" : ", read again"));
      Book book;
      CommittedIndex index;
      ASSERT_TRUE(index
                      .open(book.fs, "d", testing::people_def(), testing::kByLname,
                            kept ? kKeptSlotBytes : 0)
                      .ok());
      c.save(book);
      ASSERT_EQ(book.program.error_code(), 0) << book.program.error_detail();
      book.add("Same", "S", "");  // after the pass: not in it
      EXPECT_EQ(book.look_up(index, "Charlie", "C"),
                kept ? "Charlie/C/memo of charlie" : c.read_again);
      EXPECT_EQ(book.look_up(index, "Same", "S", 3), "Same/S/ Same/S/memo of the second");
    }
}

TEST(CommittedIndex, ADamagedRecordIsLeftOutAndNamed) {
  Book book;
  book.program.close();
  const std::uint32_t data_slot = testing::people_def().record_size + kSlotOverhead;
  std::vector<std::uint8_t> bytes = *book.fs.contents("d/PEOPLE.DAT");
  bytes[slot_offset(2, data_slot) + 20] ^= 0x20;  // Alpha
  book.fs.set_contents("d/PEOPLE.DAT", bytes);
  CommittedIndex index;
  ASSERT_TRUE(index.open(book.fs, "d", testing::people_def(), testing::kByLname).ok());
  EXPECT_EQ(book.look_up(index, "Alpha", "A"), "Charlie/C/memo of charlie");
  EXPECT_EQ(book.look_up(index, "Charlie", "C"), "Charlie/C/memo of charlie");
  EXPECT_EQ(index.findings().damaged, std::vector<std::uint32_t>{2});
}

}  // namespace
}  // namespace kithly::store
