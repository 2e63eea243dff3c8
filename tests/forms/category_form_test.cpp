#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/form_session.h"
#include "forms/forms.h"
#include "screen/screen.h"

// The category form: a small window by the cursor, the name required and in capitals, the
// three tones as it is completed, and its add, change and delete.
namespace kithly::testing {
namespace {

using book::ACTION;

class CategoryForm : public FormSession {
 protected:
  // Runs the form as the pick list calls it, with the cursor at row 6, column 12: over a
  // cleared buffer for an add, else over stored category `number`.
  End run_category_form(std::int16_t action, std::uint32_t number = 0) {
    ACTION = action;
    return s.run([number] {
      if (number != 0) {
        book::CATEGORY().get(number);
      } else {
        book::CATEGORY().clear_blank();
        book::CATEGORY().get(0);
      }
      screen::place_cursor(6, 12);
      forms::CATEGORY_FRM();
    });
  }
};

TEST_F(CategoryForm, AddsInCapitalsWithTheCueOnlyWhenTheSoundIsOn) {
  for (const char* sound : {"On", "Off"}) {
    SCOPED_TRACE(sound);
    book::SET.SOUND = sound;
    s.machine.speaker.clear();
    s.keys("'friends'");
    s.then([&] {
      const platform::ScreenCapture& screen = s.machine.screen;
      EXPECT_EQ(screen.text_at(6, 12, 3), "┌─ ");
      EXPECT_EQ(screen.text_at(6, 15, 30), "     Record will be Added     ");
      EXPECT_EQ(screen.text_at(9, 12, 36), "│     Category: FRIENDS            │");
      EXPECT_EQ(screen.text_at(12, 12, 37), "  ░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░");
      EXPECT_EQ(screen.attr(6, 15), screen::attribute(screen::kYellow, screen::kCyan));
      EXPECT_EQ(screen.attr(9, 28), screen::attribute(screen::kBlack, screen::kLightGrey));
      // the cells beside the shadow's corners are the window's, not what is underneath
      for (const auto& [row, col] : {std::pair{6, 48}, std::pair{12, 12}, std::pair{12, 13}}) {
        EXPECT_EQ(screen.attr(row, col), screen::attribute(screen::kWhite, screen::kCyan))
            << row << "," << col;
      }
      s.keys("Enter");
    });
    EXPECT_EQ(run_category_form(book::kAdd), End::returned);
    EXPECT_EQ(ACTION, book::kDone);
    EXPECT_EQ(categories().back(), "FRIENDS");
    std::vector<int> hertz;
    for (const platform::Tone& t : s.tones()) hertz.push_back(t.hertz);
    const std::vector<int> cue = {333, 777, 1212};
    EXPECT_EQ(hertz, book::SET.SOUND == "On" ? cue : std::vector<int>());
  }
  EXPECT_EQ(categories().size(), 2u);
}

// The F10 advance stops on the blank name, Enter there is refused, and nothing is stored.
TEST_F(CategoryForm, ABlankCategoryIsRefused) {
  s.keys("F10");
  s.then([&] {
    EXPECT_EQ(book::CATEGORY().record_count(), 0u);
    EXPECT_EQ(s.machine.screen.text_at(9, 18, 9), "Category:");
    s.keys("Enter");
  });
  s.then([&] {
    EXPECT_EQ(book::CATEGORY().record_count(), 0u);
    s.keys("F4");
  });
  EXPECT_EQ(run_category_form(book::kAdd), End::returned);
  EXPECT_EQ(ACTION, book::kAdd);
  EXPECT_TRUE(categories().empty());
}

// Changing or deleting a category touches nobody filed under it.
TEST_F(CategoryForm, ChangesAndDeletesOnlyTheCategory) {
  store_categories({"WORK", "FAMILY"});
  book::NamesBuffer p = anne();
  p.CATEGORY = "WORK";
  store(p);
  s.keys("Ctrl-Home 'office' Enter");
  EXPECT_EQ(run_category_form(book::kChange, 1), End::returned);
  EXPECT_EQ(ACTION, book::kDone);
  EXPECT_EQ(categories(), (std::vector<std::string>{"OFFICE", "FAMILY"}));

  s.keys("'x' F4");
  EXPECT_EQ(run_category_form(book::kDelete, 2), End::returned);
  EXPECT_EQ(ACTION, book::kDelete);
  bool at_delete_stop = false;
  s.then([&] {
    at_delete_stop = true;
    EXPECT_EQ(s.machine.screen.text_at(6, 15, 30), "     Press Enter to Delete    ");
    EXPECT_EQ(s.machine.screen.cursor().shape, platform::CursorShape::hidden);
    s.keys("Enter");
  });
  EXPECT_EQ(run_category_form(book::kDelete, 2), End::returned);
  EXPECT_TRUE(at_delete_stop);
  EXPECT_EQ(ACTION, book::kDone);
  EXPECT_EQ(categories(), (std::vector<std::string>{"OFFICE"}));
  EXPECT_EQ(person(1).CATEGORY, "WORK");
}

}  // namespace
}  // namespace kithly::testing
