#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/numbered.h"
#include "book/globals.h"
#include "browse/list_session.h"
#include "browse/lists.h"

namespace kithly::browse {
namespace {

using testing::ListSession;
using Rows = std::vector<std::string>;

// The pick list's rows: window row 5 is screen row 7, column 4 screen column 34.
class CategoryLists : public ListSession {
 protected:
  CategoryLists() {
    // The names are added in key order, so a category's place here is its row in the pick: Friends
    // is row 2, Work row 4.
    for (const char* c : {"Family", "Friends", "Hobby", "Work", "Zoo"}) add_category(c);
  }
  Rows categories() const { return rows(7, 15, 34, 15); }
  int category_bar() const { return bar_row(7, 15, 33); }
  bool pick_is_open() const { return text(4, 32, 17) == " Pick a Category "; }

  Rows people() const { return rows(8, 15, 14, 34); }
  int people_bar() const { return bar_row(8, 15, 13); }

  // The category form stores the name typed (in capitals, as it keeps every name).
  Outcome adds_category(std::string name) {
    return [this, name] { keys("'" + name + "' Enter"); };
  }
  Outcome removes_category() { return deletes(); }
};

TEST_F(CategoryLists, ThePickOpensOnTheCallersCategoryOrTheNextOne) {
  struct Case {
    const char* wanted;
    const char* bar_on;
  };
  // Hobby is found whatever the case, G falls between Friends and Hobby and so gives Hobby, and
  // zzz, past the last name, gives the first row.
  for (Case c : {Case{"hobby", "Hobby"}, {"G", "Hobby"}, {"", "Family"}, {"zzz", "Family"}}) {
    SCOPED_TRACE(c.wanted);
    book::CAT.CATEGORY = c.wanted;
    book::CATEGORY().get_by_key(book::CAT_BY_CATEGORY);
    // With no record found, get(0) leaves no current record, and the pick has to start from the
    // name in the buffer.
    if (book::CATEGORY().error_code() != 0) book::CATEGORY().get(0);
    book::ACTION = 4;
    keys("Enter");
    run(CATEGORY_TAB);
    EXPECT_EQ(book::ACTION, 0);
    EXPECT_EQ(book::CAT.CATEGORY, c.bar_on);
  }
}

TEST_F(CategoryLists, ThePickChangesAddsAndDeletesThroughTheCategoryForm) {
  // Taken in the order the keys ask for them: F10 on Friends is cancelled, Ins adds Games, and Del
  // removes it again.
  category_outcomes = {cancels(), adds_category("Games"), removes_category()};
  book::ACTION = 4;
  keys("Down F10");
  at_wait([&] { EXPECT_EQ(category_calls.size(), 1u) << "back from the form"; }, "Ins");
  at_wait(
      [&] {
        EXPECT_EQ(categories()[2], "GAMES");
        EXPECT_EQ(category_bar(), 3) << "on the new category";
      },
      "Del");
  at_wait(
      [&] {
        EXPECT_EQ(categories(), (Rows{"Family", "Friends", "Hobby", "Work", "Zoo", "", "", "", "",
                                      "", "", "", "", "", ""}));
      },
      "Esc");
  run(CATEGORY_TAB);
  // The forms ran with ACTION 2, 1 and 3, so the 4 here shows that the pick put its own value back
  // after them.
  EXPECT_EQ(book::ACTION, 4) << "nothing picked";
  ASSERT_EQ(category_calls.size(), 3u);
  EXPECT_EQ(category_calls[0].action, 2);
  EXPECT_EQ(category_calls[1].action, 1);
  EXPECT_EQ(category_calls[2].action, 3);
}

TEST_F(CategoryLists, TheNamesOfACategoryEndWhereTheCategoryDiffersEvenInCase) {
  add({.fname = "Al", .lname = "Adams", .category = "Friends"});
  add({.fname = "Ann", .lname = "Abbot", .city = "Paris", .category = "Friends"});
  // The key order ignores case, so the names come as Abbot, Adams, Baker, Clark. The list stops at
  // Baker because friends differs from Friends, and Clark behind him is not reached though his
  // category matches.
  add({.fname = "Bo", .lname = "Baker", .category = "friends"});
  add({.fname = "Cy", .lname = "Clark", .city = "Springfield", .category = "Friends"});
  add({.fname = "Di", .lname = "Dunn", .category = "Hobby"});
  keys("Down Enter");  // Friends
  at_wait(
      [&] {
        EXPECT_EQ(people(), (Rows{"Ann Abbot", "Al Adams", "", "", "", "", "", "", "", "", "", "",
                                  "", "", ""}));
        EXPECT_EQ(text(8, 14, 34), "             Ann Abbot            ");
        EXPECT_EQ(text(8, 53, 15), "     Paris     ");
        EXPECT_EQ(text(9, 53, 15), "      N/A      ");
        EXPECT_EQ(text(2, 39, 15), "Friends        ");
        EXPECT_EQ(book::CUR_CATEGORY, "Friends");
      },
      "F4");
  run(NAM_CAT_TAB);
}

TEST_F(CategoryLists, PagesStayInsideTheCategory) {
  for (int i = 10; i < 40; ++i)
    add({.fname = "Al", .lname = base::numbered("W", i), .category = "Work"});
  // Neighbours in key order on both sides of Work: Hobby comes before it and Zoo after, so a page
  // that ran over either end would show them.
  add({.fname = "Al", .lname = "Aaron", .city = "Paris", .category = "Zoo"});
  add({.fname = "Al", .lname = "Zed", .category = "Hobby"});
  // The pick opens on the category in the names buffer, so the first Enter takes Work.
  book::NAM.CATEGORY = "Work";
  keys("Enter Ctrl-PgDn");
  at_wait(
      [&] {
        EXPECT_EQ(people().front(), "Al W25");
        EXPECT_EQ(people().back(), "Al W39");
        EXPECT_EQ(people_bar(), 15);
      },
      "PgDn");
  at_wait([&] { EXPECT_EQ(people().back(), "Al W39") << "PgDn on the last page"; }, "Ctrl-PgUp");
  at_wait(
      [&] {
        EXPECT_EQ(people().front(), "Al W10");
        EXPECT_EQ(people_bar(), 1);
      },
      "'zz'");
  at_wait(
      [&] {
        EXPECT_EQ(people().back(), "Al W39");
        EXPECT_EQ(people_bar(), 15) << "a text beyond the category's last name";
      },
      "Ctrl-PgUp 'w3'");
  at_wait(
      [&] {
        // The first match is W30, but only ten people remain from there, so the last full page,
        // W25 to W39, is shown and W30 stands on row 6.
        EXPECT_EQ(people().front(), "Al W25");
        EXPECT_EQ(people_bar(), 6);
      },
      "F4");
  run(NAM_CAT_TAB);
}

TEST_F(CategoryLists, AnEmptyCategoryOpensTheInsertFormWithTheCategoryFilledIn) {
  names_outcomes = {cancels(), saves({.fname = "Al", .lname = "Ames"})};
  keys("Enter");  // Family: nobody; the form is cancelled and the pick opens again
  at_wait([&] { EXPECT_TRUE(pick_is_open()); }, "Enter");  // Family again: the form saves
  at_wait(
      [&] {
        EXPECT_FALSE(pick_is_open());
        EXPECT_EQ(people()[0], "Al Ames");
        EXPECT_EQ(people_bar(), 1);
      },
      "F4");
  run(NAM_CAT_TAB);
  ASSERT_EQ(names_calls.size(), 2u);
  for (const testing::FormCall& call : names_calls) {
    EXPECT_EQ(call.action, 1);
    EXPECT_EQ(call.record.CATEGORY, "Family");
  }
  // The saved person was given no category of their own, so the one preset by the list stayed.
  EXPECT_EQ(book::NAM.CATEGORY, "Family") << "the saved person is filed under it";
  EXPECT_EQ(book::ACTION, 0);
}

TEST_F(CategoryLists, LeavingThePickOfAnEmptyCategoryEndsTheList) {
  keys("Enter");
  // No outcome is queued, so the form is left with F4 and the list falls back to the pick.
  at_wait([&] { EXPECT_TRUE(pick_is_open()) << "back from the form"; }, "Esc");
  run(NAM_CAT_TAB);
  EXPECT_EQ(names_calls.size(), 1u);
}

TEST_F(CategoryLists, EscStepsBackToThePickAndThePickEndsTheList) {
  add({.fname = "Al", .lname = "Adams", .category = "Friends"});
  add({.fname = "Di", .lname = "Dunn", .category = "Hobby"});
  keys("Down Enter");
  at_wait([&] { EXPECT_EQ(people()[0], "Al Adams"); }, "'ad' Esc");
  at_wait(
      [&] {
        EXPECT_TRUE(pick_is_open());
        EXPECT_EQ(category_bar(), 2) << "on the category listed";
      },
      "F4");
  // Down reaches Hobby because the pick opens again on Friends.
  at_wait([&] { EXPECT_TRUE(pick_is_open()) << "F4 in the pick opens it again"; }, "Down Enter");
  at_wait(
      [&] {
        EXPECT_EQ(people()[0], "Di Dunn");
        EXPECT_EQ(text(4, 19, 20), std::string(20, ' ')) << "the locator was blanked";
      },
      "Esc Esc");
  run(NAM_CAT_TAB);
  EXPECT_EQ(book::CUR_CATEGORY, "Hobby");
}

TEST_F(CategoryLists, F4InTheListEndsItAtOnce) {
  add({.fname = "Al", .lname = "Adams", .category = "Friends"});
  book::NAM.CATEGORY = "Friends";
  // No step is queued: had F4 opened the pick, the list would still be waiting when the keys ran
  // out and run() would fail the test.
  keys("Enter F4");
  run(NAM_CAT_TAB);
  EXPECT_EQ(book::ACTION, 0);
}

TEST_F(CategoryLists, F6AndF7PrintTheCategoryFromTheHighlightedPerson) {
  add({.fname = "Al", .lname = "Adams", .category = "Work"});
  const std::uint32_t baker = add({.fname = "Bo", .lname = "Baker", .category = "Work"});
  book::NAM.CATEGORY = "Work";
  keys("Enter Down F6");  // a report reads the keys typed while it prints, looking for F4
  at_wait([&] { EXPECT_EQ(people_bar(), 2); }, "F7");
  at_wait([&] { EXPECT_EQ(people_bar(), 2); }, "F4");
  run(NAM_CAT_TAB);
  ASSERT_EQ(report_calls.size(), 2u);
  for (const testing::ReportCall& call : report_calls) {
    EXPECT_EQ(call.category, "Work");
    EXPECT_EQ(call.pointer, baker) << "printed from the highlighted person";
  }
  const std::string paper = printed();
  const std::size_t phones = paper.find("Phone Numbers");
  const std::size_t addresses = paper.find("Addresses");
  EXPECT_NE(phones, std::string::npos);
  EXPECT_NE(addresses, std::string::npos);
  EXPECT_LT(phones, addresses) << "F6 the phones, then F7 the addresses";
}

TEST_F(CategoryLists, InsFilesTheNewPersonUnderTheListedCategory) {
  add({.fname = "Al", .lname = "Adams", .category = "Work"});
  names_outcomes = {saves({.fname = "Bo", .lname = "Baker"})};
  book::NAM.CATEGORY = "Work";
  keys("Enter Ins");
  at_wait(
      [&] {
        EXPECT_EQ(people()[1], "Bo Baker");
        EXPECT_EQ(people_bar(), 2);
      },
      "F4");
  run(NAM_CAT_TAB);
  ASSERT_EQ(names_calls.size(), 1u);
  EXPECT_EQ(names_calls[0].record.CATEGORY, "Work");
}

}  // namespace
}  // namespace kithly::browse
