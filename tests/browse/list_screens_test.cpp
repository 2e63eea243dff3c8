#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browse/list_session.h"
#include "browse/lists.h"
#include "screen/colour.h"

namespace kithly::browse {
namespace {

using namespace screen;

// A text expected at a screen row and column. It is compared over its own width, so blanks written
// into it are checked too.
struct Shown {
  int row, col;
  const char* text;
};
struct Coloured {
  int row, col;
  std::uint8_t attr;
};
struct ListScreen {
  const char* name;
  void (*list)();
  const char* keys_before;  // to reach the list
  // The list's name cut to eight characters in six of the entries, but NAM_CAT for NAM_CAT_TAB, so
  // it is written out and not derived from the name.
  const char* help_id;
  std::vector<Shown> texts;
  std::vector<Coloured> colours;
};

// The first colour is the text's, the second the background's. Colours that differ from these,
// such as the pick's yellow on green frame, are written out in the table.
constexpr std::uint8_t kFrame = attribute(kWhite, kMagenta);
constexpr std::uint8_t kTitle = attribute(kBlack, kLightGrey);
constexpr std::uint8_t kRows = attribute(kBlack, kLightGrey);
constexpr std::uint8_t kLocator = attribute(kYellow, kMagenta);
constexpr std::uint8_t kHelp = attribute(kYellow, kRed);
constexpr std::uint8_t kShadow = attribute(kDarkGrey, kBlack);

// Counts characters, not bytes, since text() takes a width in screen cells. A UTF-8 byte of the
// form 10xxxxxx continues a character and is skipped: ╔ is three bytes, E2 95 94, and counts 1.
// This holds for characters one cell wide.
int cells(std::string_view utf8) {
  int n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

class ListScreens : public testing::ListSession {};

TEST_F(ListScreens, EachListPaintsItsScreen) {
  // Has the fields the lists go by: a company, a category, and a birthday on June 20, five days
  // after the session's June 15 and so near today. With no one in the file the names list would
  // open the insert form instead of waiting.
  add({.fname = "Anne",
       .lname = "Smith",
       .bday = {1970, 6, 20},
       .category = "Work",
       .company = "Acme"});
  add_category("Work");
  // The row colour is checked below the bar, which shows it reversed: the pick's rows start at
  // screen row 7, and row 8 is checked.
  const ListScreen screens[] = {
      {"NAMES_TAB",
       NAMES_TAB,
       "",
       "NAMES_TA",
       {{3, 21, "╔"},
        {24, 62, "╝"},
        {3, 39, " Names "},
        {5, 25, "Type last"},
        {6, 25, "name:"},
        {24, 37, " <F1> HELP "}},
       {{3, 21, kFrame},
        {3, 39, kTitle},
        {6, 31, kLocator},
        {6, 50, kLocator},
        {10, 24, kRows},
        {10, 59, kRows},
        {10, 60, kFrame},
        {24, 37, kHelp},
        {25, 22, kShadow},
        {4, 63, kShadow}}},
      {"PHONE_TAB",
       PHONE_TAB,
       "",
       "PHONE_TA",
       {{1, 5, "╔"},
        {24, 76, "╝"},
        {5, 5, "╠"},
        {7, 76, "╣"},
        {1, 34, "  Phone List "},
        {4, 12, "Type last name:"},
        {6, 13, "Name "},
        {6, 45, " Home"},
        {6, 63, "Work"},
        {24, 39, "<F1> HELP"}},
       {{4, 28, kLocator},
        {4, 47, kLocator},
        {10, 7, kRows},
        {10, 74, kRows},
        {24, 39, kHelp},
        {9, 6, kFrame}}},
      {"CO_TAB",
       CO_TAB,
       "",
       "CO_TAB",
       {{1, 16, "╔"},
        {24, 64, "╝"},
        {1, 34, " Company List "},
        {2, 18, "Type Company"},
        {3, 18, "name:"},
        {5, 22, "Company"},
        {5, 49, "Phone"},
        {24, 19, "<F6> Co. Rpt."},
        {24, 36, " <F1> HELP "}},
       {{3, 24, kLocator},
        {3, 48, kLocator},
        {8, 19, kRows},
        {8, 61, kRows},
        {23, 61, kRows},
        {24, 19, kHelp}}},
      {"BDAY_TABLE",
       BDAY_TABLE,
       "",
       "BDAY_TAB",
       {{1, 13, "╔"},
        {23, 71, "╝"},
        {1, 38, "Birthdays"},
        {2, 16, "Go to"},
        {3, 16, "month #:"},
        {3, 32, "Today: "},
        {3, 39, " 6/15/24"},
        {4, 63, "Age"},
        {5, 16, "mo."},
        {5, 21, "day"},
        {5, 29, "Who's"},
        {5, 35, "Birthday?"},
        {5, 63, "Today"},
        {23, 16, "<F6>"},
        {23, 21, "To Print "},
        {24, 17, "All"},
        {24, 21, "Birthdays"},
        {23, 35, " <F1> HELP "},
        {23, 51, "<F7> For List of "},
        {24, 52, "Bdays"},
        {24, 58, "near today"}},
       {{3, 25, kLocator},
        {3, 26, kLocator},
        {8, 15, kRows},
        {8, 69, kRows},
        {22, 15, kRows},
        {23, 35, kHelp},
        {1, 38, attribute(kRed, kLightGrey)},
        {1, 39, attribute(kBlue, kLightGrey)}}},
      {"TWOWEEK_TAB",
       TWOWEEK_TAB,
       "",
       "TWOWEEK_",
       {{1, 9, "╔"},
        {24, 74, "╝"},
        {1, 31, "Birthdays"},
        {1, 41, "near today "},
        {3, 11, "Days"},
        {4, 11, "from"},
        {5, 11, "today"},
        {3, 33, "Today:"},
        {3, 40, " 6/15/24"},
        {4, 66, "Age"},
        {5, 20, "mo."},
        {5, 24, "day"},
        {5, 33, "Who's"},
        {5, 39, "Birthday?"},
        {5, 66, "Today"},
        {24, 34, " <F1> HELP "}},
       {{8, 11, kRows}, {8, 72, kRows}, {23, 11, kRows}, {24, 34, kHelp}}},
      {"CATEGORY_TAB",
       CATEGORY_TAB,
       "",
       "CATEGORY",
       {{3, 31, "╔"},
        {22, 51, "╝"},
        {4, 32, " Pick a Category "},
        {7, 34, "Work"},
        {22, 37, "<F1> Help"}},
       {{3, 31, attribute(kYellow, kGreen)},
        {4, 32, kTitle},
        {8, 33, kRows},
        {8, 49, kRows},
        {21, 33, kRows},
        {22, 37, kHelp},
        {4, 52, kShadow},
        {23, 32, kShadow}}},
      {"NAM_CAT_TAB",
       NAM_CAT_TAB,
       "Enter",
       "NAM_CAT",
       {{2, 11, "╔"},
        {23, 70, "╝"},
        {2, 28, " Category: "},
        {2, 39, "Work"},
        {3, 13, "Type"},
        {3, 18, "last"},
        {4, 13, "name:"},
        {6, 22, "Name"},
        {6, 55, "City"},
        {23, 15, "Prn."},
        {23, 20, "Phone"},
        {23, 26, "<F6>"},
        {23, 33, " <F1> HELP "},
        {23, 48, "Prn."},
        {23, 53, "Addresses"},
        {23, 63, "<F7> "}},
       {{2, 39, attribute(kRed, kLightGrey)},
        {4, 19, kLocator},
        {4, 38, kLocator},
        {9, 13, kRows},
        {9, 68, kRows},
        {22, 13, kRows},
        {23, 33, kHelp},
        {24, 12, kShadow}}},
  };
  for (const ListScreen& s : screens) {
    SCOPED_TRACE(s.name);
    // Empty for the lists that open directly; NAM_CAT_TAB opens the pick first and needs Enter to
    // pass it.
    keys(s.keys_before);
    // The entry can be captured by reference because run() uses up this step before the loop goes
    // on.
    at_wait(
        [&] {
          EXPECT_EQ(layer().help_topic, s.help_id);
          for (const Shown& t : s.texts)
            EXPECT_EQ(text(t.row, t.col, cells(t.text)), t.text) << t.row << "," << t.col;
          for (const Coloured& c : s.colours)
            EXPECT_EQ(attr(c.row, c.col), c.attr) << c.row << "," << c.col;
        },
        "F4");
    run(s.list);
  }
}

}  // namespace
}  // namespace kithly::browse
