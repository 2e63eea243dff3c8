#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "book/card_identity.h"
#include "book/card_parts.h"
#include "book/card_store.h"
#include "book/program_files.h"
#include "platform_doubles/memory_file_system.h"
#include "store/file_check.h"

// A write or remove of an entry of many records, stopped at any write or sync, leaves the old
// entry or the new one whole after the restart, and the entries beside it as they were.
namespace kithly::book {
namespace {

using platform::MemoryFileSystem;

std::string entry_of(std::size_t parts, char fill) {
  std::string payload = uid_payload(std::string(1, fill));
  payload.resize(parts * kPartBytes - 7, fill);
  return payload;
}

struct Scenario {
  const char* name;
  std::optional<std::string> before;
  std::optional<std::string> after;  // none: the entry is removed
};

// Person 1 has `before`, persons 2 and 3 entries of their own around it.
void make_start(MemoryFileSystem& fs, const Scenario& s) {
  ProgramFiles program(fs, "d");
  program.cards().create();
  CardStore store(program.cards());
  ASSERT_TRUE(store.write(2, entry_of(3, 'b'))) << store.error();
  if (s.before) {
    ASSERT_TRUE(store.write(1, *s.before)) << store.error();
  }
  ASSERT_TRUE(store.write(3, entry_of(2, 'c'))) << store.error();
  program.cards().close();
}

TEST(CardStoreCrash, AnEntryIsFoundOldOrNewAfterAStopAtEveryWriteAndSync) {
  const Scenario scenarios[] = {
      {"a first entry of one record", std::nullopt, uid_payload("new")},
      {"grown from one record to six", uid_payload("old"), entry_of(6, 'n')},
      {"shrunk from six records to two", entry_of(6, 'o'), entry_of(2, 'n')},
      {"rewritten in its three records", entry_of(3, 'o'), entry_of(3, 'n')},
      {"removed, four records", entry_of(4, 'o'), std::nullopt},
  };
  const struct {
    MemoryFileSystem::Fault fault;
    bool keep_unsynced;
    const char* name;
  } faults[] = {
      {MemoryFileSystem::Fault::crash, false, "power cut"},
      {MemoryFileSystem::Fault::crash, true, "program killed"},
      {MemoryFileSystem::Fault::io_error, false, "write error"},
      {MemoryFileSystem::Fault::no_space, false, "disk full"},
  };
  int points = 0;
  for (const Scenario& s : scenarios) {
    for (const auto& fault : faults) {
      for (int point = 1;; ++point) {
        SCOPED_TRACE(std::string(s.name) + ", " + fault.name + " at call " + std::to_string(point));
        MemoryFileSystem fs;
        make_start(fs, s);
        bool returned_ok = false;
        bool hit = false;
        {
          ProgramFiles program(fs, "d");
          program.cards().open();
          ASSERT_EQ(program.cards().error_code(), 0);
          const int start = fs.mutations();
          fs.inject(point, fault.fault);
          CardStore store(program.cards());
          returned_ok = s.after ? store.write(1, *s.after) : store.remove(1);
          program.cards().close();
          hit = fs.mutations() - start >= point;
          ++points;
        }
        if (!hit) break;
        fs.clear_fault();
        if (fault.fault == MemoryFileSystem::Fault::crash) fs.power_cut(fault.keep_unsynced);
        ProgramFiles program(fs, "d");
        EXPECT_EQ(open_or_create(program.cards()), 0) << program.cards().error_detail();
        CardStore store(program.cards());
        const std::optional<std::string> now = store.payload(1);
        EXPECT_EQ(store.error(), "");
        if (returned_ok) {
          EXPECT_EQ(now, s.after);
        } else {
          EXPECT_TRUE(now == s.before || now == s.after) << (now ? now->size() : 0) << " bytes";
        }
        EXPECT_EQ(store.payload(2), entry_of(3, 'b'));
        EXPECT_EQ(store.payload(3), entry_of(2, 'c'));
        program.cards().close();
        store::CheckResult check = store::check_file(cards_def(), fs, "d");
        EXPECT_EQ(check.outcome, store::CheckResult::Outcome::consistent) << check.summary;
      }
    }
  }
  EXPECT_GT(points, 100);
}

}  // namespace
}  // namespace kithly::book
