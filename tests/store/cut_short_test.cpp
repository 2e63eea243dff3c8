#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/memory_file_system.h"
#include "store/file_check.h"
#include "store/keyed_file.h"
#include "store/people.h"

// A data or memo file cut short opens with every record it still holds whole: the keys are
// rebuilt without the others, the check names them, and nothing past the cut is written
// until a save needs a slot there.
namespace kithly::store {
namespace {

using platform::MemoryFileSystem;
using testing::PeopleBuffers;
using Bytes = std::vector<std::uint8_t>;
using Names = std::vector<std::string>;

constexpr std::size_t kDataSlot = 74 + 12;
constexpr std::size_t kMemoSlot = testing::kPersonMemo + 12;

// Five people, each with a memo: records and memos 1 to 5 go together.
void make_book(MemoryFileSystem& fs) {
  PeopleBuffers b;
  KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
  file.create();
  for (int i = 1; i <= 5; ++i) {
    b.set("Name" + std::to_string(i), "F", i, 1, "Cat", "Co");
    b.set_memo("memo " + std::to_string(i));
    file.add();
  }
  file.close();
  ASSERT_EQ(file.error_code(), 0) << file.error_detail();
}

Names names_by_lname(KeyedFile& file, PeopleBuffers& b) {
  Names names;
  file.set_start(testing::kByLname);
  while (file.error_code() == 0 && !file.eof()) {
    file.next();
    names.push_back(file.error_code() == 0
                        ? std::string(b.person.lname.clip()) + "/" + b.memo_text()
                        : file.error_text());
  }
  return names;
}

bool has_problem(const CheckResult& check, const std::string& text) {
  return std::find(check.problems.begin(), check.problems.end(), text) != check.problems.end();
}

struct Cut {
  const char* name;
  const char* file;
  std::size_t bytes;
  std::uint32_t missing;  // records past the end of the data file
  Names left;             // the people still reached, with their memos
  std::string named;      // what the check says of the cut
};

TEST(CutShortFiles, OpenWithEveryWholeRecordAndAreLeftAsTheyWere) {
  const Cut cuts[] = {
      {"data file cut by 100 bytes", "PEOPLE.DAT", 100, 2,
       Names{"Name1/memo 1", "Name2/memo 2", "Name3/memo 3"},
       "records 4 to 5 are missing: PEOPLE.DAT is cut short"},
      {"data file cut by a whole slot", "PEOPLE.DAT", kDataSlot, 1,
       Names{"Name1/memo 1", "Name2/memo 2", "Name3/memo 3", "Name4/memo 4"},
       "record 5 is missing: PEOPLE.DAT is cut short"},
      {"memo file cut by 100 bytes", "PEOPLE.MEM", 100, 0,
       Names{"Name1/memo 1", "Name2/memo 2", "Name3/memo 3", "Name4/memo 4"},
       "memo 5 is missing: PEOPLE.MEM is cut short"},
      {"memo file cut by two slots", "PEOPLE.MEM", 2 * kMemoSlot, 0,
       Names{"Name1/memo 1", "Name2/memo 2", "Name3/memo 3"},
       "memos 4 to 5 are missing: PEOPLE.MEM is cut short"},
  };
  for (const Cut& c : cuts) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fs;
    make_book(fs);
    const std::string path = std::string("d/") + c.file;
    Bytes bytes = *fs.contents(path);
    bytes.resize(bytes.size() - c.bytes);
    fs.set_contents(path, bytes);
    const Bytes data = *fs.contents("d/PEOPLE.DAT");
    const Bytes memo = *fs.contents("d/PEOPLE.MEM");

    CheckResult check = check_file(testing::people_def(), fs, "d");
    EXPECT_EQ(check.outcome, CheckResult::Outcome::inconsistent) << check.summary;
    EXPECT_TRUE(has_problem(check, c.named)) << check.summary;

    PeopleBuffers b;
    KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
    file.open();
    EXPECT_EQ(file.error_code(), error::kRebuildKeys) << file.error_detail();
    file.rebuild_keys();
    ASSERT_EQ(file.error_code(), 0) << file.error_detail();
    EXPECT_EQ(file.missing_records(), c.missing);
    EXPECT_EQ(file.missing_records() + file.damaged_records().size() + c.left.size(), 5u);
    EXPECT_EQ(names_by_lname(file, b), c.left);
    file.close();
    EXPECT_EQ(*fs.contents("d/PEOPLE.DAT"), data) << "the data file was written";
    EXPECT_EQ(*fs.contents("d/PEOPLE.MEM"), memo) << "the memo file was written";

    // Every start while the cut is there rebuilds the keys and says so again.
    file.open();
    EXPECT_EQ(file.error_code(), error::kRebuildKeys) << file.error_detail();
    file.rebuild_keys();
    EXPECT_EQ(file.missing_records(), c.missing);
    file.close();
  }
}

// A cut into the header takes what says which slots there are: nothing is guessed, the
// file is named damaged and left as it is.
TEST(CutShortFiles, ACutIntoTheHeaderIsDamage) {
  const struct {
    const char* file;
    int code;
  } cuts[] = {{"PEOPLE.DAT", error::kDataFileDamaged}, {"PEOPLE.MEM", error::kMemoFileDamaged}};
  for (const auto& c : cuts) {
    SCOPED_TRACE(c.file);
    MemoryFileSystem fs;
    make_book(fs);
    const std::string path = std::string("d/") + c.file;
    Bytes bytes = *fs.contents(path);
    bytes.resize(300);
    fs.set_contents(path, bytes);
    PeopleBuffers b;
    KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
    file.open();
    EXPECT_EQ(file.error_code(), c.code) << file.error_detail();
    EXPECT_FALSE(file.is_open());
    EXPECT_EQ(check_file(testing::people_def(), fs, "d").outcome,
              CheckResult::Outcome::cannot_open);
    EXPECT_EQ(*fs.contents(path), bytes);
  }
}

// A new record or memo never takes a slot at or past the cut, which may have held one: it
// goes after the last slot the header counts. The file then holds every slot again, those
// past the cut damaged, and opens as before.
TEST(CutShortFiles, ANewRecordGoesAfterTheLastSlotAndTheBookOpensAsBefore) {
  for (const char* cut : {"PEOPLE.DAT", "PEOPLE.MEM"}) {
    SCOPED_TRACE(cut);
    MemoryFileSystem fs;
    make_book(fs);
    PeopleBuffers b;
    KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
    // Records 2 and 5 deleted: slot 5 heads the lists of free slots.
    file.open();
    ASSERT_EQ(file.error_code(), 0);
    file.get(2);
    file.remove();
    file.get(5);
    file.remove();
    ASSERT_EQ(file.error_code(), 0) << file.error_detail();
    file.close();
    Bytes bytes = *fs.contents(std::string("d/") + cut);
    const std::size_t slot = std::string(cut) == "PEOPLE.DAT" ? kDataSlot : kMemoSlot;
    bytes.resize(bytes.size() - slot - 30);
    fs.set_contents(std::string("d/") + cut, bytes);

    file.open();
    ASSERT_EQ(file.error_code(), error::kRebuildKeys) << file.error_detail();
    file.rebuild_keys();
    ASSERT_EQ(file.error_code(), 0) << file.error_detail();
    b.set("Added", "F", 1, 1, "Cat", "Co");
    b.set_memo("added memo");
    file.add();
    ASSERT_EQ(file.error_code(), 0) << file.error_detail();
    // The memo file was cut: the data file's free slot 5 is whole and taken again.
    EXPECT_EQ(file.pointer(), std::string(cut) == "PEOPLE.DAT" ? 6u : 5u);
    file.close();
    ASSERT_EQ(file.error_code(), 0) << file.error_detail();

    file.open();
    EXPECT_EQ(file.error_code(), 0) << file.error_detail();
    EXPECT_EQ(names_by_lname(file, b), (Names{"Added/added memo", "Name1/memo 1", "Name3/memo 3"}));
    file.close();
    CheckResult check = check_file(testing::people_def(), fs, "d");
    EXPECT_EQ(check.outcome, CheckResult::Outcome::inconsistent) << check.summary;
  }
}

}  // namespace
}  // namespace kithly::store
