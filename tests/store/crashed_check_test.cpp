#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/numbered.h"
#include "platform/memory_file_system.h"
#include "store/file_check.h"
#include "store/keyed_file.h"
#include "store/people.h"

// The check of a book that has only crashed: stopped at every write and sync of saves, of an
// import and of closing, the files are judged as the next start will find them, and are
// consistent; what that start will do is a note.
namespace kithly::store {
namespace {

using platform::MemoryFileSystem;
using testing::PeopleBuffers;

bool add(KeyedFile& file, PeopleBuffers& b, std::string_view lname, std::string_view memo) {
  b.set(lname, "F", 1, 2, "Cat", "Co");
  b.set_memo(memo);
  file.add();
  return file.error_code() == 0;
}

// Records 1 to 3 live, 1 and 3 with memos; record 4 deleted.
void make_start(MemoryFileSystem& fs) {
  PeopleBuffers b;
  KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
  file.create();
  add(file, b, "Alpha", "memo of alpha");
  add(file, b, "Bravo", "");
  add(file, b, "Charlie", "memo of charlie");
  add(file, b, "Delta", "memo of delta");
  file.remove();
  file.close();
  ASSERT_EQ(file.error_code(), 0);
}

using Work = std::function<void(KeyedFile&, PeopleBuffers&)>;

struct Scenario {
  const char* name;
  Work work;
};

void saves(KeyedFile& f, PeopleBuffers& b) {
  if (!add(f, b, "Echo", "memo of echo") || !add(f, b, "Foxtrot", "")) return;
  f.get(1);
  if (f.error_code() != 0) return;
  b.person.lname = "Zulu";
  b.set_memo("");
  f.put();
  if (f.error_code() != 0) return;
  f.get(3);
  if (f.error_code() == 0) f.remove();
}

// As an import makes it: one batch of many people with memos, and a change to one already
// there.
void import(KeyedFile& f, PeopleBuffers& b) {
  f.begin_batch();
  if (f.error_code() != 0) return;
  bool ok = true;
  for (int i = 0; i < 50 && ok; ++i)
    ok = add(f, b, base::numbered("Import", i), "memo " + base::numbered("", i));
  if (ok) {
    f.get(2);
    b.person.fname = "Changed";
    f.put();
    ok = f.error_code() == 0;
  }
  if (ok) {
    f.commit_batch();
  } else {
    f.rollback_batch();
  }
}

TEST(CrashedCheck, ABookThatHasOnlyCrashedChecksConsistentWithANoteOfTheNextStart) {
  const Scenario scenarios[] = {{"saves", saves}, {"an import", import}};
  int points = 0;
  int waiting = 0;  // points where the log held saves the data file did not
  for (const Scenario& scenario : scenarios) {
    for (const bool killed : {true, false}) {
      for (int point = 1;; ++point) {
        SCOPED_TRACE(std::string(scenario.name) + (killed ? ", killed" : ", power cut") +
                     " at call " + std::to_string(point));
        MemoryFileSystem fs;
        make_start(fs);
        bool hit = false;
        {
          PeopleBuffers b;
          KeyedFile file(testing::people_def(), b.record(), b.memo_span(), fs, "d");
          file.open();
          ASSERT_EQ(file.error_code(), 0);
          const int start = fs.mutations();
          fs.inject(point, MemoryFileSystem::Fault::crash);
          scenario.work(file, b);
          file.close();
          hit = fs.mutations() - start >= point;
        }
        if (!hit) break;
        ++points;
        fs.power_cut(killed);
        CheckResult check = check_file(testing::people_def(), fs, "d");
        EXPECT_EQ(check.outcome, CheckResult::Outcome::consistent) << check.summary;
        for (const std::string& problem : check.problems) ADD_FAILURE() << problem;
        for (const std::string& note : check.notes)
          waiting += note.starts_with("PEOPLE.JNL holds saves not yet in PEOPLE.DAT");
      }
    }
  }
  EXPECT_GT(points, 50);
  EXPECT_GT(waiting, 10);
}

}  // namespace
}  // namespace kithly::store
