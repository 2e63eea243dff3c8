#include "store/keyed_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/numbered.h"
#include "platform_doubles/memory_file_system.h"
#include "store/file_errors.h"
#include "store/people.h"

namespace kithly::store {
namespace {

using testing::kByCategory;
using testing::kByCompany;
using testing::kByLname;
using testing::kByMonth;
using testing::PeopleBuffers;

// Gives a test a newly created, open and empty people file.
class KeyedFileTest : public ::testing::Test {
 protected:
  platform::MemoryFileSystem fs;
  PeopleBuffers b;
  // Declared after fs and b because it works on both: members are built in this order and
  // destroyed in reverse, so the buffers and the file system outlast the file.
  KeyedFile file{testing::people_def(), b.record(), b.memo_span(), fs, "data"};

  void SetUp() override {
    file.create();
    ASSERT_EQ(file.error_code(), 0) << file.error_detail();
  }

  // Goes through b.set, which also blanks the memo, so a record added here has none. A test that
  // wants a memo must call set_memo after set and then add by itself. Returns the number the new
  // record was given.
  std::uint32_t add(std::string_view lname, std::string_view fname, int month = 0, int day = 0,
                    std::string_view category = "", std::string_view company = "") {
    b.set(lname, fname, month, day, category, company);
    file.add();
    EXPECT_EQ(file.error_code(), 0) << file.error_detail();
    return file.pointer();
  }

  // Record numbers in the order of a key, read forward from its start.
  std::vector<std::uint32_t> forward(int key) {
    std::vector<std::uint32_t> out;
    // eof is asked before the first read, so a key without entries gives an empty list instead of
    // a failed read.
    file.set_start(key);
    while (!file.eof()) {
      file.next();
      EXPECT_EQ(file.error_code(), 0) << file.error_detail();
      out.push_back(file.pointer());
    }
    return out;
  }

  // Puts each record in front of those read before it, so the list is in ascending key order and
  // can be compared with the same expectation as forward.
  std::vector<std::uint32_t> backward(int key) {
    std::vector<std::uint32_t> out;
    file.set_start(key);
    while (!file.bof()) {
      file.previous();
      EXPECT_EQ(file.error_code(), 0) << file.error_detail();
      out.insert(out.begin(), file.pointer());
    }
    return out;
  }

  // Closing and opening again makes the checks that follow rely on what the files hold, not on
  // state kept in memory. Both halves must succeed; a key file in need of a rebuild would fail
  // here.
  void reopen() {
    file.close();
    ASSERT_EQ(file.error_code(), 0) << file.error_detail();
    file.open();
    ASSERT_EQ(file.error_code(), 0) << file.error_detail();
  }
};

TEST_F(KeyedFileTest, EmptyFileHasNothingEitherWay) {
  file.set_start(kByLname);
  EXPECT_TRUE(file.eof());
  EXPECT_TRUE(file.bof());
  file.next();
  EXPECT_EQ(file.error_code(), error::kRecordNotAvailable);
  EXPECT_EQ(file.error_text(), "RECORD NOT AVAILABLE");
  file.previous();
  EXPECT_EQ(file.error_code(), error::kRecordNotAvailable);
  b.set("SMITH", "");
  file.set_at(kByLname);
  EXPECT_TRUE(file.eof());
  EXPECT_TRUE(file.bof());
  EXPECT_EQ(file.record_count(), 0u);
}

TEST_F(KeyedFileTest, StartReadsFirstForwardAndLastBackward) {
  add("Baker", "Ann");
  add("Adams", "Bob");
  add("Clark", "Cy");
  // A start position belongs to neither end: next from it reads the first entry, previous from it
  // the last.
  file.set_start(kByLname);
  file.next();
  EXPECT_EQ(b.person.lname.clip(), "Adams");
  file.set_start(kByLname);
  file.previous();
  EXPECT_EQ(b.person.lname.clip(), "Clark");
  // The last record is the current one, so nothing follows it, while two records still come before
  // it.
  EXPECT_TRUE(file.eof());
  EXPECT_FALSE(file.bof());
  file.previous();
  EXPECT_EQ(b.person.lname.clip(), "Baker");
}

// A look for either end between reads changes nothing the reads find: n and p read on
// either way, e and b look for the end, and the names read are as without the looks.
TEST_F(KeyedFileTest, LookingForAnEndBetweenReadsLeavesThePositionAsItWas) {
  for (const char* name : {"Evans", "Baker", "Dixon", "Adams", "Clark"}) add(name, "");
  // Plays a string of steps from the start of the key: n and p read, e and b look for an end, and
  // only reads add to the result. "nnnepbp" reads A, B, C, then B and A going back, which gives
  // "ABCBA".
  auto run = [&](std::string_view steps) {
    file.set_start(kByLname);
    std::string read;
    for (char step : steps) {
      if (step == 'e' || step == 'b') {
        static_cast<void>(step == 'e' ? file.eof() : file.bof());
        continue;
      }
      if (step == 'n')
        file.next();
      else
        file.previous();
      read += file.error_code() == 0 ? b.person.lname.clip().substr(0, 1) : "-";
    }
    return read;
  };
  struct Case {
    std::string steps;
    const char* read;  // first letters of the names read, - where a read found nothing
  };
  const Case cases[] = {
      {"enenenenene", "ABCDE"}, {"bnbnbnbnbn", "ABCDE"}, {"pbpbpbpbpb", "EDCBA"},
      {"nnnepbp", "ABCBA"},     {"nnneeebbbn", "ABCD"},  {"nnnnnenbp", "ABCDE-E"},
      {"ppeppbnen", "EDCBCD"},  {"nnnnnbbp", "ABCDED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    EXPECT_EQ(run(c.steps), c.read);
    // The same steps without the looks must read the same names, which shows that the expected
    // string itself does not rest on a look.
    std::string reads_only = c.steps;
    std::erase_if(reads_only, [](char step) { return step == 'e' || step == 'b'; });
    EXPECT_EQ(run(reads_only), c.read);
  }
}

TEST_F(KeyedFileTest, SetAtExactEntryReadsThatRecordEitherWay) {
  std::uint32_t first = add("Smith", "Anne");
  std::uint32_t second = add("SMITH", "anne");
  std::uint32_t third = add("Smith", "Anne");
  add("Jones", "Al");
  add("Young", "Zed");
  for (std::uint32_t target : {first, second, third}) {
    // set_at takes the key values from the record buffer, and a read overwrites that buffer, so
    // the values are set again before each positioning. Their case differs from the stored names
    // on purpose: the three records are equal in this key and only the record number separates
    // them.
    b.set("smith", "ANNE");
    file.set_at(kByLname, target);
    file.next();
    EXPECT_EQ(file.pointer(), target);
    b.set("smith", "ANNE");
    file.set_at(kByLname, target);
    file.previous();
    EXPECT_EQ(file.pointer(), target);
  }
  // With record number 0: the first of the equal values; past every value: next fails,
  // previous reads the last record.
  b.set("SMITH", "ANNE");
  file.set_at(kByLname);
  file.next();
  EXPECT_EQ(file.pointer(), first);
  b.set("ZZZ", "");
  file.set_at(kByLname);
  EXPECT_TRUE(file.eof());
  file.next();
  EXPECT_EQ(file.error_code(), error::kRecordNotAvailable);
  b.set("ZZZ", "");
  file.set_at(kByLname);
  file.previous();
  EXPECT_EQ(b.person.lname.clip(), "Young");
  // A position between values: the next entry not lower.
  b.set("K", "");
  // K falls between Jones and Smith, so next goes on to the lowest Smith entry, the one with the
  // lowest record number.
  file.set_at(kByLname);
  file.next();
  EXPECT_EQ(file.pointer(), first);
}

TEST_F(KeyedFileTest, SkipBackRereadsTheSameRecord) {
  std::uint32_t a = add("A", "");
  std::uint32_t c = add("C", "");
  std::uint32_t bb = add("B", "");
  file.set_start(kByLname);
  file.next();
  file.next();
  EXPECT_EQ(file.pointer(), bb);
  // The order is A, B, C and B was read going forward. skip_back takes that step back, to the gap
  // between A and B: next then reads B again, and previous reads A.
  file.skip_back();
  file.next();
  EXPECT_EQ(file.pointer(), bb);
  file.skip_back();
  file.previous();
  EXPECT_EQ(file.pointer(), a);
  file.set_start(kByLname);
  file.previous();
  EXPECT_EQ(file.pointer(), c);
  // After a backward read the step back goes the other way, to the gap behind C. Previous finds C
  // once more, and a look forward finds the end.
  file.skip_back();
  file.previous();
  EXPECT_EQ(file.pointer(), c);
  file.skip_back();
  EXPECT_TRUE(file.eof());
  // Reading past the end, then back, gives the last record.
  file.set_start(kByLname);
  file.previous();
  file.next();
  EXPECT_EQ(file.error_code(), error::kRecordNotAvailable);
  file.previous();
  EXPECT_EQ(file.pointer(), c);
}

TEST_F(KeyedFileTest, KeyOrderIsCaseInsensitiveNumericAndByRecordNumber) {
  std::uint32_t smith_bob = add("SMITH", "Bob", 3, 1);
  std::uint32_t smithers = add("Smithers", "", -1, 5);
  std::uint32_t smith_anne = add("Smith", "Anne", 12, 31);
  std::uint32_t smith_anne2 = add("smith", "anne", 1, 2);
  // The literal is split because b and e are hex digits too and would otherwise be taken into the
  // \x escape.
  std::uint32_t umlaut =
      add("\x9a"
          "ber",
          "", 300, 0);  // above 127: compared as it stands
  std::uint32_t zed = add("zed", "", 1, -300);
  // SMITH comes before Smithers because the shorter name is filled with blanks, which sort below
  // letters. The two Annes are equal without regard to case, so the lower record number goes
  // first.
  std::vector<std::uint32_t> by_name{smith_anne, smith_anne2, smith_bob, smithers, zed, umlaut};
  EXPECT_EQ(forward(kByLname), by_name);
  EXPECT_EQ(backward(kByLname), by_name);
  // Months compare as signed numbers, with the day deciding between equal ones: -1 comes first,
  // then (1, -300) before (1, 2), then 3, 12 and 300.
  std::vector<std::uint32_t> by_month{smithers, zed, smith_anne2, smith_bob, smith_anne, umlaut};
  EXPECT_EQ(forward(kByMonth), by_month);
  EXPECT_EQ(backward(kByMonth), by_month);
  // Stored fields keep their case.
  file.get(smith_anne2);
  EXPECT_EQ(b.person.lname.clip(), "smith");
  b.set("SMITH", "ANNE");
  // Of several equal entries the one with the lowest record number is read. The whole key has to
  // match: ANN below finds nothing although ANNE begins with it.
  file.get_by_key(kByLname);
  EXPECT_EQ(file.error_code(), 0);
  EXPECT_EQ(file.pointer(), smith_anne);
  b.set("SMITH", "ANN");
  file.get_by_key(kByLname);
  EXPECT_EQ(file.error_code(), error::kRecordNotFound);
  EXPECT_EQ(file.error_text(), "RECORD NOT FOUND");
}

TEST_F(KeyedFileTest, BlankKeysAreLeftOut) {
  std::uint32_t nobody = add("", "", 0, 0, "", "");
  std::uint32_t no_company = add("Lee", "", 0, 0, "Friends", "");
  // A key is blank when its components are all blank or zero. Month 0 with day 4 therefore still
  // has an entry in the month key, while the name and category keys leave this record out.
  std::uint32_t only_day = add("", "", 0, 4, "", "Acme");
  EXPECT_EQ(forward(kByLname), (std::vector<std::uint32_t>{no_company}));
  EXPECT_EQ(forward(kByMonth), (std::vector<std::uint32_t>{only_day}));
  EXPECT_EQ(forward(kByCategory), (std::vector<std::uint32_t>{no_company}));
  EXPECT_EQ(forward(kByCompany), (std::vector<std::uint32_t>{only_day}));
  EXPECT_EQ(file.record_count(), 3u);
  // A change that blanks a key drops its entry; one that fills it adds it.
  file.get(no_company);
  b.person.lname = "";
  b.person.company = "Big Co";
  file.put();
  ASSERT_EQ(file.error_code(), 0);
  file.get(nobody);
  b.person.lname = "Ng";
  file.put();
  EXPECT_EQ(forward(kByLname), (std::vector<std::uint32_t>{nobody}));
  EXPECT_EQ(forward(kByCompany), (std::vector<std::uint32_t>{only_day, no_company}));
  reopen();
  EXPECT_EQ(forward(kByLname), (std::vector<std::uint32_t>{nobody}));
  // The category of `nobody` is still blank, but the key also holds the names, so filling in lname
  // was enough to give it an entry, sorted before "Friends".
  EXPECT_EQ(forward(kByCategory), (std::vector<std::uint32_t>{nobody, no_company}));
}

TEST_F(KeyedFileTest, DeletedSlotsAreReusedAndRecordNumbersStay) {
  std::uint32_t a = add("A", "");
  std::uint32_t bb = add("B", "");
  std::uint32_t c = add("C", "");
  file.get(bb);
  file.remove();
  ASSERT_EQ(file.error_code(), 0);
  // After a remove there is no current record, which pointer reports as 0.
  EXPECT_EQ(file.pointer(), 0u);
  file.get(bb);
  EXPECT_EQ(file.error_code(), error::kRecordNotFound);
  EXPECT_EQ(file.record_count(), 2u);
  // The new record takes the freed slot 2, so the highest number stays 3. Key order goes by value
  // and not by slot: D, in slot 2, comes last.
  EXPECT_EQ(add("D", ""), bb);
  EXPECT_EQ(file.highest_record_number(), 3u);
  EXPECT_EQ(forward(kByLname), (std::vector<std::uint32_t>{a, c, bb}));
  file.get(0);
  EXPECT_EQ(file.pointer(), 0u);
  // get(0) left no current record, so put has nothing to write to and says so.
  file.put();
  EXPECT_EQ(file.error_code(), error::kRecordNotAvailable);
  file.get(99);
  EXPECT_EQ(file.error_code(), error::kRecordNotFound);
}

TEST_F(KeyedFileTest, MemoTravelsWithItsRecord) {
  b.set("Memo", "One");
  b.set_memo("first line of the memo");
  file.add();
  std::uint32_t with_memo = file.pointer();
  std::uint32_t blank = add("Blank", "Memo");
  reopen();
  file.get(with_memo);
  EXPECT_EQ(b.memo_text(), "first line of the memo");
  file.get(blank);
  EXPECT_EQ(b.memo_text(), "");
  // Blanking the memo frees it; a new memo elsewhere takes the freed space.
  auto memo_size = [&] { return fs.contents("data/PEOPLE.MEM")->size(); };
  file.get(with_memo);
  b.set_memo("");
  file.put();
  file.get(blank);
  b.set_memo("now it has one");
  file.put();
  reopen();
  // Taken after the freed space has been used again, as the size to hold: a remove followed by an
  // add with a memo must not make the file grow.
  std::size_t size = memo_size();
  file.get(with_memo);
  EXPECT_EQ(b.memo_text(), "");
  file.get(blank);
  EXPECT_EQ(b.memo_text(), "now it has one");
  file.remove();
  b.set("Third", "");
  b.set_memo("reuses the block");
  file.add();
  reopen();
  EXPECT_EQ(memo_size(), size);
  // The third record went into the slot of the one just removed, which is the highest number in
  // the file.
  file.get(file.highest_record_number());
  EXPECT_EQ(b.memo_text(), "reuses the block");
}

// With memo reads off (a list) the memo buffer keeps what it had, and a record so read and
// put back keeps the memo the file holds, even after memo reads are on again; a clear
// makes the buffer the caller's once more.
TEST_F(KeyedFileTest, ReadsWithoutMemosLeaveTheBufferAndPutKeepsTheStoredMemo) {
  b.set("Memo", "One");
  b.set_memo("kept memo");
  file.add();
  const std::uint32_t with_memo = file.pointer();
  add("Other", "Two");
  // Put into the buffer after the add, so this text is in no record; finding it again after the
  // get shows that the buffer was not touched.
  b.set_memo("left alone");
  file.set_memo_reads(false);
  file.get(with_memo);
  EXPECT_EQ(b.person.fname.clip(), "One");
  EXPECT_EQ(b.memo_text(), "left alone");
  b.person.fname = "Changed";
  file.put();
  file.set_memo_reads(true);
  // Put a second time, with memo reads on: what counts is that the record was read without its
  // memo, not the setting at the time of the put. Otherwise "left alone" would replace the stored
  // text.
  file.put();
  ASSERT_EQ(file.error_code(), 0) << file.error_detail();
  reopen();
  file.get(with_memo);
  EXPECT_EQ(b.person.fname.clip(), "Changed");
  EXPECT_EQ(b.memo_text(), "kept memo");

  file.set_memo_reads(false);
  file.set_start(kByLname);
  file.next();
  file.set_memo_reads(true);
  // The clear drops the tie to the stored memo but not the current record: next read "Memo", which
  // sorts before "Other", and put still writes to it, this time with the memo from the buffer.
  file.clear_blank();
  b.set("Memo", "One");
  b.set_memo("new memo");
  file.put();
  file.get(with_memo);
  EXPECT_EQ(b.memo_text(), "new memo");
}

TEST_F(KeyedFileTest, ClearVariantsSetEveryField) {
  file.clear_lowest();
  EXPECT_EQ(b.person.lname.view(), std::string(20, '\0'));
  // The lowest short is taken as -32767, the mirror of 32767, and not as -32768.
  EXPECT_EQ(b.person.month.get(), -32767);
  EXPECT_EQ(b.memo[0], '\0');
  file.clear_highest();
  EXPECT_EQ(static_cast<unsigned char>(b.person.company[24]), 255);
  EXPECT_EQ(b.person.day.get(), 32767);
  file.clear_blank();
  EXPECT_TRUE(b.person.lname.blank());
  EXPECT_EQ(b.person.month.get(), 0);
  EXPECT_EQ(b.memo[151], ' ');
  // Lowest and highest buffers position before the first and after the last entry.
  add("A", "", -32767, 1);
  add("Z", "", 32767, 1);
  file.clear_lowest();
  file.set_at(kByMonth);
  file.next();
  EXPECT_EQ(b.person.lname.clip(), "A");
  file.clear_highest();
  // The largest record number puts the position behind any entry with the same values, just as the
  // default 0 in the case above puts it before them.
  file.set_at(kByMonth, 0xFFFFFFFF);
  EXPECT_TRUE(file.eof());
  file.previous();
  EXPECT_EQ(b.person.lname.clip(), "Z");
}

// The settings file's shape: one record, no keys, no memo, rewritten in place.
TEST(KeyedFileWithoutKeys, KeepsItsSingleRecord) {
  platform::MemoryFileSystem fs;
  // Left without values here; clear_blank fills it before the add.
  std::array<std::uint8_t, 97> record;
  FileDef def{"SETUP.DAT", 97, {{"NAME", base::FieldType::text, 0, 30}}, {}, 0};
  KeyedFile file(def, record, {}, fs, "");
  file.open();
  EXPECT_EQ(file.error_code(), error::kFileNotFound);
  file.create();
  ASSERT_EQ(file.error_code(), 0) << file.error_detail();
  file.get(1);
  EXPECT_EQ(file.error_code(), error::kRecordNotFound);
  file.clear_blank();
  file.add();
  record[0] = 'X';
  file.put();
  file.close();
  // No key file and no memo file is made for a definition that has neither.
  EXPECT_EQ(fs.names(), (std::vector<std::string>{"SETUP.DAT", "SETUP.JNL"}));
  file.open();
  ASSERT_EQ(file.error_code(), 0);
  file.get(1);
  EXPECT_EQ(record[0], 'X');
  EXPECT_EQ(record[1], ' ');
  // Keys are numbered from 1, so with none defined even 1 is out of range.
  file.set_start(1);
  EXPECT_EQ(file.error_code(), error::kInvalidKey);
}

TEST(ErrorTable, CodesHaveTheirTexts) {
  const std::map<int, std::string> expected{
      {error::kFileNotFound, "FILE NOT FOUND"},
      {error::kAccessDenied, "ACCESS DENIED"},
      {error::kRecordNotAvailable, "RECORD NOT AVAILABLE"},
      {error::kRecordNotFound, "RECORD NOT FOUND"},
      {error::kDuplicateKey, "CREATES DUPLICATE KEY"},
      {error::kRebuildKeys, "KEY FILE MUST BE REBUILT"},
      {error::kMemoNotFound, "MEMO FILE NOT FOUND"},
      {error::kFileNotOpen, "FILE NOT OPEN"},
      {error::kDataFileDamaged, "DATA FILE IS DAMAGED"},
      {error::kDiskFull, "DISK FULL"},
      {error::kMemoFileDamaged, "MEMO FILE IS DAMAGED"},
      {error::kIoError, "I/O ERROR"},
      {0, ""},
  };
  for (const auto& [code, text] : expected) EXPECT_EQ(error_text_of(code), text) << code;
}

TEST_F(KeyedFileTest, OperationsReportTheirErrors) {
  file.set_start(9);
  EXPECT_EQ(file.error_code(), error::kInvalidKey);
  file.create();
  EXPECT_EQ(file.error_code(), error::kFileAlreadyOpen);
  file.close();
  // The data file is still there after the close, and create refuses to replace it.
  file.create();
  EXPECT_EQ(file.error_code(), error::kFileExists);
  file.add();
  EXPECT_EQ(file.error_code(), error::kFileNotOpen);
  file.open();
  EXPECT_EQ(file.error_code(), 0);
  // A commit needs a begin_batch before it.
  file.commit_batch();
  EXPECT_EQ(file.error_code(), error::kInvalidRequest);
  file.close();
  fs.remove("data/PEOPLE.MEM");
  // A missing memo file makes open fail outright: the file stays closed, and no empty memo file is
  // made in place of the lost one.
  file.open();
  EXPECT_EQ(file.error_code(), error::kMemoNotFound);
  EXPECT_FALSE(file.is_open());
  EXPECT_FALSE(fs.exists("data/PEOPLE.MEM"));
  fs.remove("data/PEOPLE.DAT");
  file.open();
  EXPECT_EQ(file.error_code(), error::kFileNotFound);
}

TEST_F(KeyedFileTest, MissingKeyFileAsksForRebuildThenWorks) {
  add("B", "", 2, 2, "x", "y");
  add("A", "", 1, 1, "x", "y");
  file.close();
  fs.remove("data/PEOPLE.K02");
  file.open();
  // Unlike a lost memo, a lost key file still lets the file open, since keys can be built again
  // from the records. Until then a position by another key is refused too, as the next call shows.
  EXPECT_EQ(file.error_code(), error::kRebuildKeys);
  EXPECT_EQ(file.error_text(), "KEY FILE MUST BE REBUILT");
  EXPECT_TRUE(file.is_open());
  file.set_start(kByLname);
  EXPECT_EQ(file.error_code(), error::kRebuildKeys);
  file.rebuild_keys();
  ASSERT_EQ(file.error_code(), 0) << file.error_detail();
  // B was added first, with the higher month, so both keys give record 2 before record 1.
  EXPECT_EQ(forward(kByMonth), (std::vector<std::uint32_t>{2, 1}));
  EXPECT_EQ(forward(kByLname), (std::vector<std::uint32_t>{2, 1}));
  reopen();
}

TEST_F(KeyedFileTest, BatchCommitsAllOrNothing) {
  add("Before", "");
  file.begin_batch();
  ASSERT_EQ(file.error_code(), 0);
  for (int i = 0; i < 50; ++i) add("Batch" + std::to_string(i), "");
  file.get(1);
  b.person.fname = "changed";
  file.put();
  // Reads inside a batch see its own changes: 50 new records and the one from before.
  EXPECT_EQ(forward(kByLname).size(), 51u);
  file.rollback_batch();
  ASSERT_EQ(file.error_code(), 0) << file.error_detail();
  EXPECT_EQ(file.record_count(), 1u);
  EXPECT_EQ(forward(kByLname), (std::vector<std::uint32_t>{1}));
  // The rollback must undo the changed record as well as the added ones, so the first name is
  // blank again.
  file.get(1);
  EXPECT_TRUE(b.person.fname.blank());

  file.begin_batch();
  for (int i = 0; i < 50; ++i) add("Batch" + std::to_string(i), "");
  file.get(1);
  b.person.fname = "changed";
  file.put();
  file.commit_batch();
  ASSERT_EQ(file.error_code(), 0) << file.error_detail();
  // Reopened before counting, so the commit is judged by what reached the files.
  reopen();
  EXPECT_EQ(file.record_count(), 51u);
  EXPECT_EQ(forward(kByLname).size(), 51u);
  file.get(1);
  EXPECT_EQ(b.person.fname.clip(), "changed");
}

// Random adds, changes and deletes against a model, through enough records for trees of
// several levels, checked in both directions and after reopening.
TEST_F(KeyedFileTest, KeysMatchAModelThroughManyChanges) {
  std::mt19937 random(7);
  std::map<std::uint32_t, std::pair<std::string, int>> model;  // record -> (lname, month)
  auto name = [&] { return base::numbered("N", random() % 900); };
  for (int step = 0; step < 6000; ++step) {
    unsigned what = random() % 10;
    // Of ten draws, 0 to 5 add, 6 and 7 change a record, and 8 and 9 remove one. With nothing to
    // change or remove, a record is added whatever was drawn.
    if (what < 6 || model.empty()) {
      std::string lname = name();
      int month = static_cast<int>(random() % 25) - 12;
      // Keyed by the number the file gave, so a reused slot simply gets a new value in the model.
      model[add(lname, "", month, 1)] = {lname, month};
    } else {
      auto it = model.begin();
      std::advance(it, random() % model.size());
      file.get(it->first);
      ASSERT_EQ(file.error_code(), 0);
      if (what < 8) {
        it->second = {name(), static_cast<int>(random() % 25) - 12};
        b.person.lname = it->second.first;
        b.person.month = static_cast<std::int16_t>(it->second.second);
        file.put();
      } else {
        file.remove();
        model.erase(it);
      }
      ASSERT_EQ(file.error_code(), 0);
    }
    if (step == 3000) reopen();
  }
  // The record number is part of the sort key, so that equal names or months come in record order,
  // as the file's keys have them.
  std::multimap<std::pair<std::string, std::uint32_t>, std::uint32_t> by_name;
  std::multimap<std::pair<int, std::uint32_t>, std::uint32_t> by_month;
  for (const auto& [n, v] : model) {
    by_name.insert({{v.first, n}, n});
    by_month.insert({{v.second, n}, n});  // day 1: never blank
  }
  std::vector<std::uint32_t> names, months;
  for (const auto& [k, n] : by_name) names.push_back(n);
  for (const auto& [k, n] : by_month) months.push_back(n);
  EXPECT_EQ(forward(kByLname), names);
  EXPECT_EQ(backward(kByLname), names);
  EXPECT_EQ(forward(kByMonth), months);
  reopen();
  EXPECT_EQ(forward(kByLname), names);
  file.rebuild_keys();
  EXPECT_EQ(forward(kByMonth), months);
  EXPECT_EQ(backward(kByLname), names);
}

// A batch that adds more entries than a key keeps waiting in memory, read by one key and
// changing an old record on the way: every key holds every record in order, after the
// commit and after reopening; a rollback of the same leaves the keys as they were.
TEST_F(KeyedFileTest, BatchOfManyAddsKeepsEveryKeyInOrder) {
  using Entry = std::pair<std::string, std::uint32_t>;  // key value as text, record
  std::map<std::uint32_t, std::array<std::string, 4>> model;
  std::mt19937 random(11);
  // Adds a record and stores its four key values as text in the model. The random numbers keep one
  // length for each field, 10000 to 18999 for lname for example, so joined fields compare as the
  // separate ones would.
  auto add_random = [&] {
    std::string lname = base::numbered("L", 10000 + random() % 9000);
    std::string fname = base::numbered("F", 100 + random() % 900);
    int month = 1 + static_cast<int>(random() % 12);
    int day = 1 + static_cast<int>(random() % 28);
    std::string category = base::numbered("C", 10 + random() % 8);
    std::string company = base::numbered("Q", 1000 + random() % 3000);
    std::uint32_t n = add(lname, fname, month, day, category, company);
    // Month and day are small positive numbers, so one byte for each sorts as the numbers do: 3
    // and 14 become the bytes 03 0E.
    char date[5] = {static_cast<char>(month), static_cast<char>(day), 0, 0, 0};
    model[n] = {lname + fname, std::string(date, 2), category + lname + fname, company};
  };
  auto in_order = [&](int key) {
    std::vector<Entry> entries;
    // Key numbers start at 1 and the array at 0. Sorting the pairs puts equal values in record
    // order.
    for (const auto& [n, values] : model) entries.push_back({values[key - 1], n});
    std::sort(entries.begin(), entries.end());
    std::vector<std::uint32_t> records;
    for (const Entry& e : entries) records.push_back(e.second);
    return records;
  };
  auto check_keys = [&] {
    for (int key : {kByLname, kByMonth, kByCategory, kByCompany})
      EXPECT_EQ(forward(key), in_order(key)) << "key " << key;
  };
  for (int i = 0; i < 20; ++i) add_random();
  // More new entries than wait in memory at once.
  const int adds = 70000;

  file.begin_batch();
  for (int i = 0; i < adds; ++i) {
    add_random();
    // Reads a key in the middle of the batch, when 35001 of its records and the 20 older ones must
    // already be in order, and lets the adds go on afterwards.
    if (i == adds / 2) {
      EXPECT_EQ(forward(kByLname), in_order(kByLname));
    }
  }
  file.get(1);
  b.person.company = "Q0000";
  file.put();
  ASSERT_EQ(file.error_code(), 0) << file.error_detail();
  // Index 3 is kByCompany - 1; the model must follow the change made to the old record.
  model[1][3] = "Q0000";
  file.commit_batch();
  ASSERT_EQ(file.error_code(), 0) << file.error_detail();
  check_keys();
  reopen();
  check_keys();

  // add_random writes to the model too, so a copy is kept to bring it back after the rollback.
  const auto committed = model;
  file.begin_batch();
  for (int i = 0; i < adds; ++i) add_random();
  file.rollback_batch();
  ASSERT_EQ(file.error_code(), 0) << file.error_detail();
  model = committed;
  check_keys();
}

// Keys far larger than their caches: the pages saves change stay in memory until a
// checkpoint writes them, and what the keys hold after is every save's.
TEST_F(KeyedFileTest, SavesWriteNoKeyPageBeforeTheCheckpoint) {
  constexpr int kPeople = 20000;
  file.begin_batch();
  for (int i = 0; i < kPeople; ++i)
    add(base::numbered("Name", i * 7919 % kPeople), "", i % 12 + 1, i % 28 + 1, "", "");
  file.commit_batch();
  ASSERT_EQ(file.error_code(), 0) << file.error_detail();
  reopen();
  fs.remember_unsynced();
  auto key_writes = [&] {
    const auto writes = fs.unsynced();
    return std::count_if(writes.begin(), writes.end(),
                         [](const auto& w) { return w.path.find(".K0") != std::string::npos; });
  };
  for (int i = 0; i < 300; ++i)
    add(base::numbered("Late", i * 131 % 300), "", i % 12 + 1, i % 28 + 1, "", "");
  EXPECT_EQ(key_writes(), 0);
  file.set_checkpoint_log_bytes(1);
  add("Last", "");
  EXPECT_GT(key_writes(), 0);
  reopen();
  const std::vector<std::uint32_t> by_name = forward(kByLname);
  ASSERT_EQ(by_name.size(), static_cast<std::size_t>(kPeople + 301));
  EXPECT_EQ(forward(kByMonth).size(), by_name.size() - 1);  // the last has no birthday
}

}  // namespace
}  // namespace kithly::store
