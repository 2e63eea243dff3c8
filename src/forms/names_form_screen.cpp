/*
 * Lays out the screen on which a person is typed, changed or deleted. The frame, key hints, banner
 * and shadows come first, then the form message and the four computed texts, then the entries,
 * which work directly on the NAMES buffer. The names form hooks its own steps to the entries by
 * number, and an entry's number follows from its place in the list, so the list and those hooks
 * must change together. The computed texts are read from a struct that the names form refills
 * while it runs.
 */
#include "forms/names_form_screen.h"

#include "book/globals.h"

namespace kithly::forms {
namespace {

using book::NAM;

// The home, work and two labelled phone entries share this one picture, so all four numbers look
// alike and a change of format is made in one place.
screen::Picture phone_picture() {
  return screen::Picture::pattern("P(<<<)###-####PB");
}

}  // namespace

// Stops, entries and the closing pause are numbered in list order; texts, drawings, areas and
// displays are not. An entry added after the birthday would move the home phone from 6 to 7, and
// the hook on 6 would then run for the new entry. The cursor need not follow the list: the hooks
// lead from home phone to work phone, then to phone 1. `texts` is still empty when the screen is
// built and is filled later through the same reference, so the caller must keep it alive until the
// form ends.
screen::ScreenDef names_form_screen(NamesFormTexts& texts) {
  using namespace screen;  // NOLINT: the colour and element names read like the screen
  // Also used for the F5 hint at row 4, so the hint blends into the frame when its text is empty.
  const Colour frame = on(kLightCyan, kBlue);
  // The hints stand on black in rows 1 and 2, because the frame only begins at row 3.
  const Colour hint = on(kLightCyan, kBlack);
  const Colour hint_key = on(kYellow, kBlack);
  // One colour for the banner's area, border and name makes them a single block. The block covers
  // columns 19 to 62; the name's 34 characters start at column 24 and end at 57, which leaves four
  // blank columns inside the border on either side. The names form centres to the same 34, so both
  // widths must change together.
  const Colour banner = on(kRed, kLightGrey);
  const Colour white = on(kWhite, kBlue);
  // Names no colours of its own; the first address line, city, state, postal code and category use
  // it.
  const Colour screen_colour = {};
  // The colours of the entry being edited; the last name is the one entry that is not given them.
  const Selected edited = selected(kBlack, kLightGrey);
  // The postal code takes these options too, with a plain 10-character picture. Phone 2 lists its
  // own, without the number lock and the automatic advance.
  const EntryOptions phone{
      .left_justify = true, .number_lock = true, .auto_advance = true, .overwrite = true};
  // For the free texts: both phone labels, the address lines, the city and the company.
  const EntryOptions left{.left_justify = true};
  // clang-format off
  return full_screen(attribute(kWhite, kBlue), "NAMES_FR", {
      area(1, 25, 1, 32, on(kYellow, kRed)),
      drawing(3, 1, {
          "┌────────────────                                               ───────────────┐",
          "│                                                                              │",
          "│                                                                              │",
          "│                                                                              │",
          "│      ┌─── Last ────────────── First ─── M ──┐  ┌─ Birthday ─┬── Now ──┐      │",
          "│      │                     ,             .  │  │            │         │      │",
          "│      └──────────────────────────────────────┘  └────────────┴─────────┘      │",
          "│                                                                              │",
          "│                    ┌─────────────────────────────────────┐                   │",
          "│                    │                                     │                   │",
          "│               Work │                                     │                   │",
          "│                    └─────────────────────────────────────┘                   │",
          "│                                                                              │",
          "│                     ┌───────────── Address ────────────┐                     │",
          "│          Address 1  │                                  │                     │",
          "│          Address 2  │                                  │                     │",
          "│        City, St Zip │                ,                 │                     │",
          "│                     └──────────────────────────────────┘                     │",
          "│                                                                              │",
          "│                                                                              │",
          "│      Company:                                  Category:                     │",
          "│                                                                              │",
          "└─────────────────────────────────             ────────────────────────────────┘",
      }, frame),
      text(12, 17, "Home", on(kYellow, kBlue)),
      text(25, 36, " <F1> Help ", on(kYellow, kRed)),
      text(1, 1, "<F4>", hint_key),
      text(1, 5, " To Exit and", hint),
      text(2, 1, "NOT save changes.", hint),
      text(1, 64, "<F10>", hint_key),
      text(1, 69, " To Exit", hint),
      text(2, 64, "and SAVE changes.", hint),
      area(2, 19, 3, 44, banner),
      drawing(2, 19, {
          "┌──────────────────────────────────────────┐",
          "│                                          │",
          "└──────────────────────────────────────────┘",
      }, banner),
      drawing(3, 63, {"░", "░"}, on(kDarkGrey, kBlack)),
      drawing(5, 21, {"░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░"}, on(kDarkGrey, kBlack)),
      drawing(8, 10, {
          "                                      ░                         ░",
          "                                      ░                         ░",
          "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░   ░░░░░░░░░░░░░░░░░░░░░░░",
      }, on(kDarkGrey, kBlack)),
      drawing(12, 24, {
          "                                     ░",
          "                                     ░",
          "                                     ░",
          "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
      }, on(kDarkGrey, kBlack)),
      drawing(17, 25, {
          "                                  ░",
          "                                  ░",
          "                                  ░",
          "                                  ░",
          "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
      }, on(kDarkGrey, kBlack)),

      display(1, 26, Picture::text(30), book::FORM_MESSAGE, on(kYellow, kRed)),
      display(3, 24, Picture::text(34), texts.full_name, banner),
      display(4, 4, Picture::text(12), texts.memo_hint, frame),
      display(5, 8, Picture::text(4), texts.memo_mark, blinking(on(kLightGreen, kBlue))),
      display(8, 65, Picture::text(7), texts.age, white),

      stop(8, 72),
      entry(8, 10, Picture::text(20), NAM.LNAME, {}, white),
      entry(8, 32, Picture::text(10), NAM.FNAME, {}, white, edited),
      entry(8, 43, Picture::text(1), NAM.MNAME, {.upper = true}, white, edited),
      entry(8, 53, Picture::date_blank_zero(), NAM.BDAY,
            {.number_lock = true, .auto_advance = true, .overwrite = true}, white, edited),
      entry(12, 24, phone_picture(), NAM.H_PHONE, phone, on(kYellow, kBlue), edited),
      entry(12, 46, phone_picture(), NAM.PHONE_1, phone, on(kLightGreen, kBlue), edited),
      entry(12, 63, Picture::text(17), NAM.PHONE_LABEL1, left, on(kLightGreen, kBlue), edited),
      entry(13, 24, phone_picture(), NAM.W_PHONE, phone, on(kLightCyan, kBlue), edited),
      entry(13, 46, phone_picture(), NAM.PHONE_2, {.left_justify = true, .overwrite = true},
            on(kLightRed, kBlue), edited),
      entry(13, 63, Picture::text(17), NAM.PHONE_LABEL2, left, on(kLightRed, kBlue), edited),
      entry(17, 25, Picture::text(30), NAM.ADDRESS, left, screen_colour, edited),
      entry(18, 25, Picture::text(30), NAM.ADDRESS2, left, white, edited),
      entry(19, 25, Picture::text(15), NAM.CITY, left, screen_colour, edited),
      entry(19, 43, Picture::text(2), NAM.STATE,
            {.upper = true, .left_justify = true, .auto_advance = true}, screen_colour, edited),
      entry(19, 48, Picture::text(10), NAM.ZIP, phone, screen_colour, edited),
      entry(23, 17, Picture::text(25), NAM.COMPANY, left, white, edited),
      entry(23, 60, Picture::text(15), NAM.CATEGORY,
            {.upper = true, .left_justify = true, .auto_advance = true}, screen_colour, edited),
      stop(23, 75),
      pause(23, 75, ""),
  });
  // clang-format on
}

}  // namespace kithly::forms
