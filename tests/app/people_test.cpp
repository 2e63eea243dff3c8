#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/dates.h"
#include "book/derived_fields.h"
#include "book/globals.h"
#include "book/program_files.h"
#include "screen/colour.h"
#include "support/person.h"
#include "support/session.h"

// The whole program from the main menu: the lists it reaches, the names form they open,
// the category pick and form behind it, and the reports on the lists' function keys.
namespace kithly::testing {
namespace {

using End = Session::End;
using namespace screen;  // NOLINT: colours

constexpr std::uint8_t kBar = reversed(attribute(kBlack, kLightGrey));

class People : public ::testing::Test {
 protected:
  People() {
    book::reset_globals();
    s.with_files([] {
      book::SET = {};
      book::SET.NAME = "Ann Smith";
      book::SET.SOUND = "Off";
      book::SET.SHO_TAB = "No";
      book::SETUP().add();
    });
    book::SET = {};
    s.machine.clock.set({2024, 6, 15}, 9 * 360000);
    s.keys("Enter");  // today's date, then the main menu
  }
  ~People() override { book::reset_globals(); }

  void store(const std::string& lname, const std::string& fname, const std::string& category,
             const std::string& company = "") {
    s.with_files([&] {
      add_person({.fname = fname,
                  .lname = lname,
                  .bday = {1990, 6, 20},
                  .category = category,
                  .company = company});
      if (!category.empty()) {
        book::CAT.CATEGORY = category;
        book::CATEGORY().add();
      }
    });
  }
  std::vector<std::string> stored(int what) {
    std::vector<std::string> out;
    s.with_files([&] {
      store::KeyedFile& file = what == 0 ? book::NAMES() : book::CATEGORY();
      for (std::uint32_t k = 1; k <= file.highest_record_number(); ++k) {
        file.get(k);
        if (file.error_code() != 0) continue;
        out.push_back(what == 0 ? book::NAM.FULL_NAME.clip() + "/" + book::NAM.CATEGORY.clip()
                                : book::CAT.CATEGORY.clip());
      }
    });
    return out;
  }
  std::vector<std::string> people() { return stored(0); }
  std::vector<std::string> categories() { return stored(1); }

  bool shows(const std::string& text) const {
    return s.machine.screen.text().find(text) != std::string::npos;
  }
  bool main_menu_shown() const {
    return s.machine.screen.row_text(7).find("Main Menu") != std::string::npos;
  }

  Session s;
};

TEST_F(People, AnEmptyFileOpensTheInsertFormAndCancellingEndsTheList) {
  s.keys("Enter");
  s.then([&] {
    EXPECT_TRUE(shows("Record will be Added"));
    EXPECT_TRUE(shows("Birthday"));
    s.keys("F4");
  });
  s.then([&] {
    EXPECT_TRUE(main_menu_shown());
    s.keys("F4");
  });
  EXPECT_EQ(s.run(), End::returned);
  EXPECT_EQ(s.exit_code(), 0);
  EXPECT_TRUE(people().empty());
}

// A person added from the names list with a category that is not on file yet: the pick
// list opens, Ins there adds the category, Enter picks it, and the list shows the new
// person highlighted.
TEST_F(People, AddsAPersonWithANewCategoryAndFindsThemHighlighted) {
  store("Young", "Zed", "FAMILY");
  // Keys typed into a list wait for the list to take them: a key typed ahead of a letter
  // would give way to the locator.
  s.keys("Enter");
  s.then([&] { s.keys("Ins"); });
  s.then([&] { s.keys("'Smith' Enter 'Anne' F10"); });
  s.then([&] {
    EXPECT_TRUE(shows(" Pick a Category "));
    s.keys("Ins 'friends' Enter");
  });
  s.then([&] {
    EXPECT_TRUE(shows(" Pick a Category "));
    EXPECT_EQ(s.machine.screen.text_at(8, 34, 15), "FRIENDS        ");
    EXPECT_EQ(s.machine.screen.attr(8, 33), kBar);
    s.keys("Enter");
  });
  s.then([&] {
    EXPECT_TRUE(shows(" Names "));
    EXPECT_EQ(s.machine.screen.text_at(9, 25, 34), "            Anne Smith            ");
    EXPECT_EQ(s.machine.screen.text_at(10, 25, 34), "             Zed Young            ");
    EXPECT_EQ(s.machine.screen.attr(9, 24), kBar);
    s.keys("F4 F4");
  });
  EXPECT_EQ(s.run(), End::returned);
  EXPECT_EQ(people(), (std::vector<std::string>{"Zed Young/FAMILY", "Anne Smith/FRIENDS"}));
  EXPECT_EQ(categories(), (std::vector<std::string>{"FAMILY", "FRIENDS"}));
}

TEST_F(People, DeletingTheOnlyPersonOpensTheInsertFormAtOnce) {
  store("Smith", "Anne", "FAMILY");
  s.keys("Enter");
  s.then([&] { s.keys("Del"); });
  s.then([&] {
    EXPECT_TRUE(shows("Press Enter to Delete"));
    s.keys("Enter");
  });
  s.then([&] {
    EXPECT_TRUE(shows("Record will be Added"));
    s.keys("F4");
  });
  s.then([&] {
    EXPECT_TRUE(main_menu_shown());
    s.keys("F4");
  });
  EXPECT_EQ(s.run(), End::returned);
  EXPECT_TRUE(people().empty());
}

TEST_F(People, TheSettingsCanOpenWithThePhoneList) {
  s.with_files([] {
    book::SETUP().get(1);
    book::SET.SHO_TAB = "Yes";
    book::SETUP().put();
  });
  book::SET = {};
  store("Smith", "Anne", "FAMILY");
  s.then([&] {
    EXPECT_TRUE(shows("  Phone List "));
    EXPECT_TRUE(shows("Anne Smith"));
    s.keys("F4");
  });
  s.then([&] {
    EXPECT_TRUE(main_menu_shown());
    s.keys("F4");
  });
  EXPECT_EQ(s.run(), End::returned);
}

// Each item of the main menu opens its list, and the lists' function keys print their
// reports.
TEST_F(People, EveryListAndItsReportsAreReachedFromTheMainMenu) {
  store("Smith", "Anne", "FAMILY", "Acme");
  auto printed = [&] { return s.printed().size(); };
  struct Visit {
    const char* keys;  // from the main menu, where the last visit's item stays highlighted
    const char* shown;
    bool prints;
  };
  const std::vector<Visit> visits = {
      {"Enter", " Names ", false},
      {"F4 'p' Enter", "  Phone List ", false},
      {"F4 'c' Enter F6", " Company List ", true},
      {"F4 'b' Enter F6", "Go to", true},
      {"F7", "near today", false},
      {"F4", "Go to", false},
      {"F4 'c' Enter Enter F6", " Category: ", true},
      {"F7", " Category: ", true},
  };
  std::size_t before = 0;
  for (std::size_t k = 0; k <= visits.size(); ++k) {
    s.then([&, k] {
      if (k > 0) {
        const Visit& v = visits[k - 1];
        SCOPED_TRACE(v.keys);
        EXPECT_TRUE(shows(v.shown));
        EXPECT_EQ(printed() > before, v.prints);
      }
      before = printed();
      if (k < visits.size()) s.keys(visits[k].keys);
    });
  }
  EXPECT_EQ(s.run(), End::keys_ran_out);
}

}  // namespace
}  // namespace kithly::testing
