#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/numbered.h"
#include "browse/list_columns.h"
#include "browse/list_session.h"
#include "browse/lists.h"
#include "platform/key_codes.h"

namespace kithly::browse {
namespace {

using testing::ListSession;
using testing::Person;
using Rows = std::vector<std::string>;

class NamesList : public ListSession {
 protected:
  Rows names() const { return rows(9, 15, 25, 34); }
  int bar() const { return bar_row(9, 15, 24); }
  std::string locator() const { return text(6, 31, 20); }

  // People whose last names run "Name01" .. "NameNN".
  void add_numbered(int count) {
    for (int i = 1; i <= count; ++i) add({.fname = "Al", .lname = numbered(i)});
  }
  static std::string numbered(int i) {
    // One leading zero keeps key order equal to number order up to 99; without it Name10 would
    // sort before Name9.
    return std::string("Name") + (i < 10 ? "0" : "") + std::to_string(i);
  }
  // Flips a byte of a file of NAMES, closed meanwhile.
  void damage(const std::string& path, std::size_t at) {
    // The file is closed while its bytes are replaced. Opening it again has to succeed, so that
    // the list is the one to meet the damage as it reads.
    book::NAMES().close();
    std::vector<std::uint8_t> bytes = *fs_.contents(path);
    bytes[at] ^= 0x40;
    fs_.set_contents(path, bytes);
    book::NAMES().open();
    ASSERT_EQ(book::NAMES().error_code(), 0) << book::NAMES().error_detail();
  }
  // Blank rows fill the page up to 15: 1 to 3 gives three names and twelve blanks.
  static Rows numbered_rows(int first, int last) {
    Rows out;
    for (int i = first; i <= last; ++i) out.push_back("Al " + numbered(i));
    while (out.size() < 15) out.push_back("");
    return out;
  }
};

// Damage found while the list reads hides no one else: a damaged record is passed over,
// and a damaged key page has the keys rebuilt at once.
TEST_F(NamesList, ADamagedRecordIsPassedOver) {
  add_numbered(3);
  damage("data/NAMES.DAT", 512 + (book::names_def().record_size + 12) + 40);
  Rows shown = numbered_rows(1, 3);
  shown.erase(shown.begin() + 1);
  shown.push_back("");
  at_wait([&] { EXPECT_EQ(names(), shown); }, "PgDn F4");
  run(NAMES_TAB);
}

TEST_F(NamesList, ADamagedKeyPageIsRebuiltAndTheListGoesOn) {
  add_numbered(3);
  damage("data/NAMES.K01", 4096 + 30);
  at_wait([&] { EXPECT_EQ(names(), numbered_rows(1, 3)); }, "F4");
  run(NAMES_TAB);
  EXPECT_EQ(hp_.screen.text().find("REBUILDING"), std::string::npos) << "the status line is gone";
  book::NAMES().close();
  book::NAMES().open();
  EXPECT_EQ(book::NAMES().error_code(), 0) << "the keys are whole again";
}

TEST_F(NamesList, AnEmptyFileOpensTheInsertFormAndCancellingItEndsTheList) {
  // A value left in the buffer, to show that the list clears it. No outcome is queued, so the form
  // is left with F4.
  book::NAM.LNAME = "Left over";
  run(NAMES_TAB);
  ASSERT_EQ(names_calls.size(), 1u);
  EXPECT_EQ(names_calls[0].action, 1);
  EXPECT_TRUE(names_calls[0].record.LNAME.blank()) << "the buffer is cleared for the insert";
  EXPECT_EQ(names_calls[0].pointer, 0u) << "no current record";
  EXPECT_EQ(book::ACTION, 0) << "ACTION comes back as it was";
}

TEST_F(NamesList, SavingTheFirstPersonShowsThemHighlighted) {
  names_outcomes.push_back(saves({.fname = "Anne", .lname = "Smith"}));
  at_wait(
      [&] {
        EXPECT_EQ(names()[0], "Anne Smith");
        EXPECT_EQ(text(9, 25, 34), "            Anne Smith            ") << "centred in 34";
        EXPECT_EQ(bar(), 1);
      },
      "F4");
  run(NAMES_TAB);
  EXPECT_EQ(names_calls.size(), 1u);
}

TEST_F(NamesList, AShortPageLeavesTheRowsBelowBlank) {
  add({.fname = "Cy", .lname = "Cole"});
  add({.fname = "Al", .lname = "Ames"});
  add({.fname = "Bo", .lname = "Bell"});
  at_wait(
      [&] {
        EXPECT_EQ(names(), (Rows{"Al Ames", "Bo Bell", "Cy Cole", "", "", "", "", "", "", "", "",
                                 "", "", "", ""}));
        EXPECT_EQ(bar(), 1);
      },
      "Down Down Down");
  // The first two Downs take the bar to rows 2 and 3; the third finds no record, and the bar
  // stands on row 1 again.
  at_wait([&] { EXPECT_EQ(bar(), 1) << "Down on the last record reaches the list on row 15"; },
          "Ctrl-PgDn");
  at_wait([&] { EXPECT_EQ(bar(), 3) << "Ctrl-PgDn puts the bar on the last record"; }, "F4");
  run(NAMES_TAB);
}

TEST_F(NamesList, OneLineMovesScrollByARowAndStopAtTheEnds) {
  add_numbered(17);
  keys("Up");  // at the top of the file: nothing
  at_wait([&] { EXPECT_EQ(names(), numbered_rows(1, 15)); },
          "Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down");
  // Fourteen of the fifteen Downs take the bar from row 1 to 15, and the last scrolls the page by
  // one.
  at_wait(
      [&] {
        EXPECT_EQ(names(), numbered_rows(2, 16));
        EXPECT_EQ(bar(), 15);
      },
      "Down Down");
  at_wait(
      [&] {
        EXPECT_EQ(names(), numbered_rows(3, 17)) << "the last Down found nothing";
        EXPECT_EQ(bar(), 15);
      },
      "Home Up");
  // Home takes the bar to row 1 without changing the page, so Up scrolls one line back, from 3 to
  // 17 to 2 to 16.
  at_wait(
      [&] {
        EXPECT_EQ(names(), numbered_rows(2, 16));
        EXPECT_EQ(bar(), 1);
      },
      "F4");
  run(NAMES_TAB);
}

TEST_F(NamesList, PagesMoveAsFarAsRecordsRemainAndStayFull) {
  add_numbered(20);
  keys("Down Down PgUp");
  at_wait(
      [&] {
        EXPECT_EQ(names(), numbered_rows(1, 15)) << "PgUp on the first page";
        EXPECT_EQ(bar(), 3);
      },
      "PgDn");
  at_wait(
      [&] {
        // Only five records remain below the first page, so PgDn moves by five and the page stays
        // full.
        EXPECT_EQ(names(), numbered_rows(6, 20));
        EXPECT_EQ(bar(), 3) << "the bar keeps its row";
      },
      "PgDn");
  at_wait([&] { EXPECT_EQ(names(), numbered_rows(6, 20)) << "PgDn on the last page"; }, "PgUp");
  at_wait([&] { EXPECT_EQ(names(), numbered_rows(1, 15)); }, "Ctrl-PgDn");
  at_wait(
      [&] {
        EXPECT_EQ(names(), numbered_rows(6, 20));
        EXPECT_EQ(bar(), 15);
      },
      "Ctrl-PgUp");
  at_wait(
      [&] {
        EXPECT_EQ(names(), numbered_rows(1, 15));
        EXPECT_EQ(bar(), 1);
      },
      "F4");
  run(NAMES_TAB);
}

struct LocatorCase {
  const char* script;
  const char* first_row;  // of the page after the search
  int bar;
  const char* locator;
};

TEST_F(NamesList, TheLocatorJumpsOncePerBurstOfTyping) {
  for (const char* n : {"Adams", "Baker",  "Cole",      "Dunn",  "Evans", "Smart", "Smithers",
                        "Stone", "Todd",   "Underwood", "Vance", "Wills", "Young", "Zabel",
                        "Zane",  "Zeller", "Zimmer",    "Zorn",  "Zuber", "Zwick"})
    add({.fname = "Al", .lname = n});
  add({.fname = "Bob", .lname = "SMITH"});
  add({.fname = "Anne", .lname = "Smith"});
  // In key order the 22 people have Smart as 6, Anne Smith 7, Bob SMITH 8, Stone 10, Todd 11 and
  // Young 15. The last full page starts at 22 - 15 + 1 = 8, Bob SMITH, so a match further down
  // shows that page: Stone is on row 10 - 8 + 1 = 3. A text past the last name, such as zz, puts
  // the bar on row 15. The locator is compared with all its 20 cells, blanks included.
  const LocatorCase cases[] = {
      {"'SMI'", "Anne Smith", 1, "SMI                 "},
      {"'smi'", "Anne Smith", 1, "smi                 "},
      {"'Sm'", "Al Smart", 1, "Sm                  "},
      {"'zz'", "Bob SMITH", 15, "zz                  "},  // the last page, bar on the last
      {"'Sto'", "Bob SMITH", 3, "Sto                 "},  // the last full page
      {"'SMX' Backspace Backspace Backspace", "Al Adams", 1, "                    "},
      {"'abcdefghijklmnopqrstu'", "Al Adams", 1, "abcdefghijklmnopqrst"},
      {"'Sto' Wait:60 PgUp", "Al Adams", 3, "                    "},
      {"'Sto' PgUp", "Al Adams", 3, "                    "},  // the search, then PgUp
      {"PgDn 'T'", "Bob SMITH", 4, "T                   "},   // PgDn, then the search
      {"'Sm' Wait:60 Left 'Y'", "Bob SMITH", 8, "Y                   "},
  };
  for (const LocatorCase& c : cases) {
    SCOPED_TRACE(c.script);
    keys(c.script);
    at_wait(
        [&] {
          EXPECT_EQ(names()[0], c.first_row);
          EXPECT_EQ(bar(), c.bar);
          EXPECT_EQ(locator(), c.locator);
        },
        "F4");
    run(NAMES_TAB);
  }
  EXPECT_TRUE(names_calls.empty());
}

TEST_F(NamesList, OnlyTypingIsFollowedByThePause) {
  add_numbered(60);
  keys("PgDn");
  at_wait(
      [&] {
        EXPECT_EQ(names(), numbered_rows(16, 30));
        EXPECT_EQ(hp_.clock.elapsed_milliseconds(), 0) << "PgDn answers at once";
      },
      "Ins 'Name3'");
  at_wait(
      [&] {
        // The form comes first and takes the keys typed behind Ins, so neither the locator nor the
        // clock has moved.
        ASSERT_EQ(names_calls.size(), 1u) << "Ins with typing behind it opens the form";
        EXPECT_EQ(names_calls[0].action, 1);
        EXPECT_EQ(locator(), std::string(20, ' ')) << "the typing went to the form";
        EXPECT_EQ(hp_.clock.elapsed_milliseconds(), 0);
      },
      "'Name3'");
  at_wait(
      [&] {
        // Name03 sorts before Name3, so the first match is Name30.
        EXPECT_EQ(names()[0], "Al Name30");
        EXPECT_EQ(hp_.clock.elapsed_milliseconds(), 500) << "typing still waits for the pause";
      },
      "Enter");
  at_wait([&] { EXPECT_EQ(hp_.clock.elapsed_milliseconds(), 500) << "Enter answers at once"; },
          "F4");
  run(NAMES_TAB);
  ASSERT_EQ(names_calls.size(), 2u);
  EXPECT_EQ(names_calls[1].action, 2);
  EXPECT_EQ(names_calls[1].record.LNAME, "Name30");
}

TEST_F(NamesList, TheLocatorSearchRunsOnlyAfterThePause) {
  add_numbered(60);
  keys("'Name3'");
  at_wait(
      [&] {
        EXPECT_EQ(names()[0], "Al Name30");
        EXPECT_EQ(hp_.clock.elapsed_milliseconds(), 500) << "one pause for the burst";
        EXPECT_EQ(hp_.screen.cursor().row, 6);
        EXPECT_EQ(hp_.screen.cursor().col, 31 + 5) << "the cursor after the typed text";
      },
      "F4");
  run(NAMES_TAB);
}

TEST_F(NamesList, AnInsertNearTheEndShowsTheLastFullPage) {
  add_numbered(30);
  names_outcomes.push_back(saves({.fname = "Al", .lname = "Zed"}));
  keys("Ins");
  at_wait(
      [&] {
        Rows expected = numbered_rows(16, 30);
        // Name16 gives way to Zed, the 31st record: the last 15 are Name17 to Name30 and Zed.
        expected.erase(expected.begin());
        expected.push_back("Al Zed");
        EXPECT_EQ(names(), expected);
        EXPECT_EQ(bar(), 15);
      },
      "F4");
  run(NAMES_TAB);
  ASSERT_EQ(names_calls.size(), 1u);
  EXPECT_EQ(names_calls[0].action, 1);
}

TEST_F(NamesList, ChangeAndDeleteGoThroughTheFormWithTheHighlightedRecord) {
  add_numbered(3);
  // In turn: Enter renames Name02 to Name99, the first Del is cancelled, and the second Del
  // removes Name03.
  names_outcomes.push_back(saves({.fname = "Al", .lname = "Name99"}));
  names_outcomes.push_back(cancels());
  names_outcomes.push_back(deletes());
  keys("Down Enter");
  at_wait(
      [&] {
        EXPECT_EQ(names(), (Rows{"Al Name01", "Al Name03", "Al Name99", "", "", "", "", "", "", "",
                                 "", "", "", "", ""}));
        EXPECT_EQ(bar(), 3) << "on the changed record";
      },
      "Del");
  at_wait([&] { EXPECT_EQ(names()[2], "Al Name99") << "a cancelled delete changes nothing"; },
          "Up Del");
  at_wait(
      [&] {
        EXPECT_EQ(names(), (Rows{"Al Name01", "Al Name99", "", "", "", "", "", "", "", "", "", "",
                                 "", "", ""}));
        EXPECT_EQ(bar(), 2) << "the bar stays on its row";
      },
      "F4");
  run(NAMES_TAB);
  ASSERT_EQ(names_calls.size(), 3u);
  EXPECT_EQ(names_calls[0].action, 2);
  EXPECT_EQ(names_calls[0].record.LNAME, "Name02");
  EXPECT_EQ(names_calls[1].action, 3);
  EXPECT_EQ(names_calls[1].record.LNAME, "Name99");
  EXPECT_EQ(names_calls[2].action, 3);
  EXPECT_EQ(names_calls[2].record.LNAME, "Name03");
}

TEST_F(NamesList, DeletingTheOnlyRecordOpensTheInsertFormAtOnce) {
  add({.fname = "Anne", .lname = "Smith"});
  names_outcomes.push_back(deletes());
  // No step follows, because the list does not wait again: the insert form opens and, with no
  // outcome left, F4 in it ends the list.
  keys("Del");
  run(NAMES_TAB);
  ASSERT_EQ(names_calls.size(), 2u);
  EXPECT_EQ(names_calls[1].action, 1);
  EXPECT_EQ(book::NAMES().record_count(), 0u);
}

TEST_F(NamesList, ABlankFullNameShowsTheInsertHintAndCanBeOpened) {
  std::uint32_t nobody = add({.full_name = "-", .fname = "Al", .lname = "Aaron"});
  add({.fname = "Bo", .lname = "Baker"});
  at_wait(
      [&] {
        // The hint keeps to the left, unlike a name, which is centred. The row still comes first,
        // since the order goes by the last name, Aaron.
        EXPECT_EQ(text(9, 25, 34), std::string(kNoneAvailable) + "      ") << "left-aligned";
        EXPECT_EQ(bar(), 1);
      },
      "F10");
  at_wait([&] { EXPECT_EQ(names_calls.size(), 1u) << "back from the form"; }, "F4");
  run(NAMES_TAB);
  ASSERT_EQ(names_calls.size(), 1u);
  EXPECT_EQ(names_calls[0].action, 2);
  EXPECT_EQ(names_calls[0].pointer, nobody);
}

class NamesPick : public NamesList {
 protected:
  // ACTION 4 asks for a pick. The record is fetched last because add() empties the buffer; people
  // were added in number order, so record 20 is Name20.
  void SetUp() override {
    add_numbered(30);
    book::ACTION = 4;
    book::NAMES().get(20);  // the caller's current record
  }
};

TEST_F(NamesPick, EnterPicksTheHighlightedRecord) {
  at_wait(
      [&] {
        // From Name20 only 11 records remain, so the page starts at 30 - 15 + 1 = 16 and Name20 is
        // on row 5.
        EXPECT_EQ(names()[0], "Al Name16") << "the last full page that shows record 20";
        EXPECT_EQ(bar(), 5);
      },
      "Up Enter");
  run(NAMES_TAB);
  EXPECT_EQ(book::ACTION, 0);
  EXPECT_EQ(book::NAM.LNAME, "Name19");
}

TEST_F(NamesPick, EscAndF4PickNothing) {
  for (const char* way_out : {"Esc", "F4"}) {
    book::ACTION = 4;
    keys(way_out);
    run(NAMES_TAB);
    EXPECT_EQ(book::ACTION, 4) << way_out;
  }
}

TEST_F(NamesPick, F10AndInsUseTheFormAndTheListStaysAPick) {
  names_outcomes.push_back(cancels());
  names_outcomes.push_back(saves({.fname = "Al", .lname = "Name00"}));
  keys("F10");
  at_wait([&] { EXPECT_EQ(names_calls.size(), 1u) << "back from the form"; }, "Ctrl-PgUp Ins");
  at_wait([&] { EXPECT_EQ(names()[0], "Al Name00"); }, "Enter");
  run(NAMES_TAB);
  ASSERT_EQ(names_calls.size(), 2u);
  EXPECT_EQ(names_calls[0].action, 2);
  EXPECT_EQ(names_calls[0].record.LNAME, "Name20");
  EXPECT_EQ(names_calls[1].action, 1);
  EXPECT_EQ(book::ACTION, 0) << "Enter after the insert still picks";
  EXPECT_EQ(book::NAM.LNAME, "Name00");
}

TEST_F(NamesPick, ARecordGoneFromTheFileIsNeitherOpenedNorPicked) {
  names_outcomes.push_back([this] {  // takes the next record away and is left with F4
    // Record 21 is removed while the form for Name20 waits, so the row below the bar then stands
    // for a record that is gone.
    book::NAMES().get(21);
    book::NAMES().remove();
    keys("F4");
  });
  keys("F10");
  at_wait([&] { EXPECT_EQ(names_calls.size(), 1u) << "back from the form"; }, "Down Del Enter");
  at_wait(
      [&] {
        EXPECT_EQ(names(), numbered_rows(1, 15)) << "rebuilt on the current record: none";
        EXPECT_EQ(names_calls.size(), 1u) << "Del and Enter called no form";
      },
      "F4");
  run(NAMES_TAB);
  EXPECT_EQ(book::ACTION, 4) << "nothing was picked";
}

TEST_F(NamesPick, ABufferWithoutACurrentRecordStartsAtItsKeyValue) {
  book::NAMES().get(0);
  // The search ignores case, and the blank first name sorts before Al, so the list starts at Al
  // Name05.
  book::NAM.LNAME = "name05";
  book::NAM.FNAME = "";
  keys("Enter");
  run(NAMES_TAB);
  EXPECT_EQ(book::NAM.LNAME, "Name05");
}

// Adds the rows of `page` that `seen` does not end (begin) with yet; false when there are
// none, at the end of the file. A page moves a whole page, or near the end only as far as
// records remain, so the rows it keeps are the last (first) rows seen.
bool take_page(Rows& seen, const Rows& page, bool forward) {
  // Tries the longest overlap first and shortens it until it fits. With 1 to 15 seen and a page of
  // 6 to 20, ten rows fit and 16 to 20 are added. The rows have to differ from each other, or a
  // chance match could hide some.
  std::size_t kept = std::min(seen.size(), page.size());
  for (; kept > 0; --kept) {
    bool same = forward ? std::equal(page.begin(), page.begin() + kept, seen.end() - kept)
                        : std::equal(page.end() - kept, page.end(), seen.begin());
    if (same) break;
  }
  if (kept == page.size()) return false;
  if (forward) {
    seen.insert(seen.end(), page.begin() + kept, page.end());
  } else {
    // Going up, the page's last rows overlap the first rows seen, and the rest goes in front, so
    // the rows seen stay in file order.
    seen.insert(seen.begin(), page.begin(), page.end() - kept);
  }
  return true;
}

// Builds one part of the key the list sorts by. The fixed width keeps the first name from running
// into the last, and blanks sort before letters, so SMITH comes before SMITHERS.
std::string key_text(std::string text, std::size_t width) {
  text.resize(width, ' ');
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

TEST_F(NamesList, PagingVisitsEveryRecordOnceInKeyOrderBothWays) {
  const char* last_names[] = {"Smith",  "SMITH", "smith",  "Jones",  "Brown", "Lee",
                              "Miller", "Davis", "Garcia", "Wilson", "Moore", "Taylor"};
  const char* first_names[] = {"Anne", "Bob", "anne", "Cy"};
  struct Expected {
    std::string key;
    std::uint32_t number;
    std::string shown;
  };
  std::vector<Expected> expected;
  book::NAMES().begin_batch();
  // The names repeat every 12 people. Smith with Anne comes at i = 0 and smith with anne at i = 2
  // of each round, which are one key, so 500 people share it, far more than a page.
  for (int i = 0; i < 3000; ++i) {
    std::string l = last_names[(i * 7) % 12], f = first_names[(i * 5) % 4];
    // The number makes each shown name different, as take_page() needs, while the key comes from
    // the last and first names.
    std::string shown = base::numbered("P", 10000 + i);
    std::uint32_t n = add({.full_name = shown, .fname = f, .lname = l});
    expected.push_back({key_text(l, 20) + key_text(f, 10), n, shown});
  }
  book::NAMES().commit_batch();
  std::sort(expected.begin(), expected.end(), [](const Expected& a, const Expected& b) {
    return a.key != b.key ? a.key < b.key : a.number < b.number;
  });
  Rows in_order;
  for (const Expected& e : expected) in_order.push_back(e.shown);

  Rows forward, backward;
  // Declared before they are set because each step queues itself and down hands over to up. They
  // are captured by reference and must live until run() returns.
  std::function<void()> down, up;
  down = [&] {
    // A page that adds nothing means the end is reached; up starts from that page at once, without
    // a key.
    if (!take_page(forward, names(), true)) return up();
    // The step runs again when the list waits with no key left, so PgDn has been handled before
    // the page is read.
    hp_.keys.then(down);
    hp_.keys.press(key::kPgDn);
  };
  up = [&] {
    if (!take_page(backward, names(), false)) return keys("F4");
    hp_.keys.then(up);
    hp_.keys.press(key::kPgUp);
  };
  hp_.keys.then(down);
  run(NAMES_TAB);
  EXPECT_EQ(forward, in_order);
  EXPECT_EQ(backward, in_order);
}

}  // namespace
}  // namespace kithly::browse
