#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "platform/memory_file_system.h"
#include "support/sync_sides.h"

// Random changes on both sides, with syncs between them: after each sync both sides hold the
// same people, each with the value a user would expect, and nothing is lost or brought back.
namespace kithly::testing {
namespace {

// What a person should be, followed beside the real sides: the company each side last gave
// them since the last sync, and whether each side still has them.
struct Expected {
  std::string book, folder;  // the company on each side
  bool in_book = false, in_folder = false;
  bool book_changed = false, folder_changed = false;
};

std::string org_of(const std::string& text) {
  const std::size_t at = text.find("\nORG:");
  return at == std::string::npos ? "" : text.substr(at + 5, text.find('\r', at) - at - 5);
}

class RandomSides {
 public:
  explicit RandomSides(unsigned seed) : random_(seed), sides_(disk_, "book", "cards") {}

  // One change a user could make on either side: an add, a change or a delete.
  void step() {
    const int what = static_cast<int>(random_() % 6);
    if (what < 2 || people_.empty()) return add(what == 0);
    auto it = people_.begin();
    std::advance(it, random_() % people_.size());
    const std::string& name = it->first;
    Expected& e = it->second;
    const bool in_book = what % 2 == 0;
    if (in_book ? !e.in_book : !e.in_folder) return;
    const std::string value = "Co" + std::to_string(++values_);
    if (what == 2) {
      ASSERT_TRUE(sides_.change(name, [&](book::NamesBuffer& p) { p.COMPANY = value; }));
      e.book = value;
      e.book_changed = true;
    } else if (what == 3) {
      ASSERT_TRUE(sides_.edit_card(name, "ORG:" + e.folder + "\r", "ORG:" + value + "\r"));
      e.folder = value;
      e.folder_changed = true;
    } else if (what == 4) {
      ASSERT_TRUE(sides_.remove(name));
      e.in_book = false;
    } else {
      sides_.remove_card(sides_.file_of(name));
      e.in_folder = false;
    }
  }

  void sync_and_check() {
    ASSERT_EQ(sides_.sync(true).failure, "");
    for (auto it = people_.begin(); it != people_.end();) {
      Expected& e = it->second;
      // A side that deleted the person wins unless the other changed them since.
      const bool kept = (e.in_book || e.folder_changed) && (e.in_folder || e.book_changed);
      if (!kept) {
        it = people_.erase(it);
        continue;
      }
      std::string company = e.book_changed || !e.in_folder ? e.book : e.folder;
      if (!e.in_book) company = e.folder;
      e = {company, company, true, true, false, false};
      ++it;
    }
    const auto book = sides_.people();
    const auto cards = sides_.cards();
    ASSERT_EQ(book.size(), people_.size());
    ASSERT_EQ(cards.size(), people_.size());
    for (const auto& [name, e] : people_) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(book.contains(name));
      EXPECT_EQ(book.at(name).COMPANY.clip(), e.book);
      EXPECT_EQ(org_of(cards.at(sides_.file_of(name))), e.book);
    }
    for (const auto& [name, person] : book)
      conflicts_seen_ += person.MEMO.view().find("Conflict:") != std::string_view::npos;
    EXPECT_EQ(exchange::sync_summary(sides_.sync()),
              "folder: 0 added, 0 changed, 0 deleted; book: 0 added, 0 changed, 0 deleted; 0 "
              "in conflict");
  }

  // The memo of each person changed on both sides gives the folder's value.
  void check_conflict_lines(const std::map<std::string, std::string>& folder_values) {
    const auto book = sides_.people();
    for (const auto& [name, value] : folder_values) {
      ASSERT_TRUE(book.contains(name));
      EXPECT_NE(book.at(name).MEMO.view().find("Conflict: company: " + value),
                std::string_view::npos);
    }
  }

  std::map<std::string, std::string> both_changed() const {
    std::map<std::string, std::string> out;
    for (const auto& [name, e] : people_)
      if (e.in_book && e.in_folder && e.book_changed && e.folder_changed && e.book != e.folder)
        out[name] = e.folder;
    return out;
  }

  int conflicts_seen_ = 0;

 private:
  void add(bool in_book) {
    const std::string first = "P" + std::to_string(++names_);
    const std::string value = "Co" + std::to_string(++values_);
    if (in_book) {
      sides_.add({.fname = first, .lname = "Test", .company = value});
    } else {
      sides_.put_card("u" + first + ".vcf", card({"UID:u" + first, "N:Test;" + first + ";;;",
                                                  "FN:" + first + " Test", "ORG:" + value}));
    }
    Expected& e = people_[first + " Test"];
    e.book = e.folder = value;
    e.in_book = in_book;
    e.in_folder = !in_book;
    e.book_changed = in_book;
    e.folder_changed = !in_book;
  }

  std::mt19937 random_;
  platform::MemoryFileSystem disk_;
  SyncSides sides_;
  std::map<std::string, Expected> people_;
  int names_ = 0, values_ = 0;
};

TEST(FolderSyncProperty, RandomChangesOnBothSidesEndTheSameOnBothAndLoseNothing) {
  int conflicts = 0;
  for (unsigned seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RandomSides sides(seed);
    for (int i = 0; i < 60 && !::testing::Test::HasFatalFailure(); ++i) {
      if (i % 6 == 5) {
        const auto expected_conflicts = sides.both_changed();
        sides.sync_and_check();
        sides.check_conflict_lines(expected_conflicts);
      } else {
        sides.step();
      }
    }
    if (::testing::Test::HasFailure()) return;
    conflicts += sides.conflicts_seen_;
  }
  // The sequences do reach the merge of a part changed on both sides.
  EXPECT_GT(conflicts, 0);
}

}  // namespace
}  // namespace kithly::testing
