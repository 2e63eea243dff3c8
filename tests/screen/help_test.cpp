#include "screen/help.h"

#include <gtest/gtest.h>

#include "screen/screen.h"
#include "screen/screen_session.h"

namespace kithly::screen {
namespace {

// The first line stands before any topic and belongs to none. The blank line that ends MM is not
// returned, names_ta is found as NAMES_TA, and its lines come back without the carriage return.
constexpr const char* kFile =
    "KITHLY help\n"
    "@@ MM\n"
    "The main menu.\n"
    "Choose with Enter.\n"
    "\n"
    "@@ names_ta\r\n"
    "The names list.\r\n";

TEST(HelpFile, TopicsRunToTheNextTopicLine) {
  EXPECT_EQ(find_help_topic(kFile, "MM"),
            (std::vector<std::string>{"The main menu.", "Choose with Enter."}));
  EXPECT_EQ(find_help_topic(kFile, "NAMES_TA"), (std::vector<std::string>{"The names list."}));
  EXPECT_EQ(find_help_topic(kFile, "QUIT"), std::nullopt);
}

class Help : public ScreenSession {
 protected:
  // The window's corner is row 3, column 10, so the entry at 2, 2 starts on screen row 4, column
  // 11; after 'ab' the cursor is in column 13.
  void open_form(std::string help_id) {
    form_.emplace(open_screen(window(8, 30, Position{3, 10}, attribute(kWhite, kBlue), help_id,
                                     {entry(2, 2, Picture::text(10), text_)})));
  }
  base::Text<10> text_;
  std::optional<ScreenHandle> form_;
};

TEST_F(Help, F1ShowsTheTopicNearTheCursorAndTheFieldGoesOn) {
  headless_.resources.add("KITHLY.HLP", kFile);
  help_file("KITHLY.HLP");
  open_form("MM");
  keys("'ab' F1");
  std::string during;
  headless_.keys.then([&] {
    during = picture();
    EXPECT_EQ(at(5, 13, 8), "┌─ Help ");  // below the cursor's row (4), from its column
    EXPECT_EQ(at(6, 13, 6), "│ The ");
    keys("Esc");
  });
  headless_.keys.then([&] { keys("'c' Enter"); });
  accept();
  EXPECT_NE(during.find("The main menu."), std::string::npos);
  EXPECT_NE(during.find("Choose with Enter."), std::string::npos);
  EXPECT_EQ(text_.clip(), "abc");  // the field went on; F1 was never its key
  EXPECT_EQ(last_key(), key::kEnter);
  EXPECT_EQ(picture().find("main menu"), std::string::npos);  // the window is gone
}

TEST_F(Help, MessagesWhenThereIsNoHelp) {
  struct Case {
    const char* file_name;  // help file named; "" none
    bool present;
    const char* topic;
    std::string_view message;
  };
  const Case cases[] = {
      {"", false, "MM", kNoHelpFile},
      {"KITHLY.HLP", false, "MM", kHelpFileMissing},
      {"KITHLY.HLP", true, "SET_FRM", kNoHelpForTopic},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // The file stays for later cases, so the missing-file case must come before this one.
    if (c.present) headless_.resources.add("KITHLY.HLP", kFile);
    help_file(c.file_name);
    open_form(c.topic);
    std::string during;
    keys("Shift-F1");
    headless_.keys.then([&] {
      during = picture();
      keys("Enter Enter");  // closes the help, then completes the field
    });
    accept();
    EXPECT_NE(during.find(std::string(c.message)), std::string::npos);
    // Closes this form's window before the next case opens one with another topic.
    form_.reset();
  }
}

// A topic longer than the window's 20 lines says on its bottom line which way more lies.
TEST_F(Help, ALongTopicShowsWhereMoreOfItLies) {
  std::string file = "@@ LONG\n";
  for (int n = 1; n <= 23; ++n) file += "line " + std::to_string(n) + "\n";
  headless_.resources.add("KITHLY.HLP", file + "@@ MM\nShort.\n");
  help_file("KITHLY.HLP");
  struct Case {
    const char* topic;
    const char* keys;    // typed in the help window before it is looked at
    const char* bottom;  // the window's bottom line from its third column, 9 characters
    const char* first_line;
  };
  for (Case c :
       {Case{"LONG", "", " ↓ More ─", "line 1 "}, Case{"LONG", "Down", " ↑↓ More ", "line 2 "},
        Case{"LONG", "PgDn", " ↑ More ─", "line 4 "},
        Case{"LONG", "PgDn Up", " ↑↓ More ", "line 3 "}, Case{"MM", "", "─────────", "Short."}}) {
    SCOPED_TRACE(std::string(c.topic) + " " + c.keys);
    open_form(c.topic);
    keys("F1");
    if (*c.keys != 0) keys(c.keys);
    bool looked = false;
    headless_.keys.then([&] {
      looked = true;
      const int width = static_cast<int>(std::string_view(c.first_line).size());
      int top = 0;
      int col = 0;
      for (int r = 1; r <= 25 && top == 0; ++r) {
        for (int k = 1; k + width <= 81 && top == 0; ++k) {
          if (at(r, k, width) == c.first_line) top = r, col = k;
        }
      }
      ASSERT_NE(top, 0) << picture();
      const int rows = std::string(c.topic) == "MM" ? 1 : 20;
      EXPECT_EQ(at(top + rows, col, 9), c.bottom) << picture();
      keys("Esc Enter");
    });
    accept();
    EXPECT_TRUE(looked);
    form_.reset();
  }
}

TEST_F(Help, WithoutAHelpTopicF1IsAnOrdinaryKey) {
  headless_.resources.add("KITHLY.HLP", kFile);
  help_file("KITHLY.HLP");
  open_form("");
  keys("F1 Enter");
  accept();
  EXPECT_EQ(tones().size(), 1u);  // the field beeps at it
  help_topic("MM");               // a procedure can name the topic itself
  std::string during;
  keys("F1");
  headless_.keys.then([&] {
    during = picture();
    keys("Esc Enter");
  });
  accept();
  EXPECT_NE(during.find("The main menu."), std::string::npos);
}

}  // namespace
}  // namespace kithly::screen
