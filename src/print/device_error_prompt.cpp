#include "print/device_error_prompt.h"

#include <string_view>
#include <vector>

#include "screen/cell_glyphs.h"
#include "screen/pause_screen.h"
#include "screen/screen.h"

namespace kithly::print {
namespace {

constexpr std::size_t kTextWidth = 58;
constexpr std::size_t kTextLines = 2;

// The error text in lines of at most `width` characters, broken at blanks where it can be;
// what does not fit into `lines` lines is cut off.
std::vector<std::string> wrapped(std::string_view text, std::size_t width, std::size_t lines) {
  std::vector<std::string> out;
  while (out.size() < lines) {
    std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    text.remove_prefix(start);
    std::size_t cut = text.size();
    if (cut > width) {
      cut = text.rfind(' ', width);
      if (cut == std::string_view::npos || cut == 0) cut = width;
    }
    out.emplace_back(text.substr(0, cut));
    text.remove_prefix(cut);
  }
  return out;
}

std::string_view giving_up_text(GivingUp giving_up) {
  switch (giving_up) {
    case GivingUp::nothing_sent:
      return "";
    case GivingUp::takes_back:
      return "Esc leaves the printer file as it was before the report.";
    case GivingUp::cannot_take_back:
      return "What the printer was sent already cannot be taken back.";
  }
  return "";
}

screen::ScreenDef prompt_screen(const DeviceError& error) {
  using namespace screen;  // NOLINT: the colour and element names read like the screen
  const Colour key_colour = on(kYellow, kRed);
  // The lines are part of the list from the start: adding them later moves every element,
  // which GCC 12 at -O3 misreads as using a menu that is not there.
  const std::vector<std::string> lines = wrapped(cell_glyphs(error.text), kTextWidth, kTextLines);
  auto line = [&](std::size_t i) {
    return Element{
        Text{4 + static_cast<int>(i), 4, {i < lines.size() ? lines[i] : ""}, key_colour}};
  };
  // clang-format off
  ScreenDef s = window(9, 64, Position{9, 9}, attribute(kWhite, kRed), "", {
      drawing(1, 1, {
          "┌────────────────────────── Printer ───────────────────────────┐",
          "│                                                              │",
          "│                                                              │",
          "│                                                              │",
          "│                                                              │",
          "│                                                              │",
          "│                                                              │",
          "│                                                              │",
          "└──────────────────────────────────────────────────────────────┘",
      }),
      screen::text(3, 4, error.ended ? "The print command has ended; the report cannot go on:"
                                     : "The report cannot go to the printer:"),
      line(0),
      line(1),
      screen::text(7, 4, error.ended ? "Press Enter or Esc to give the report up."
                                     : "Press Enter to try again, Esc to give the report up."),
      screen::text(8, 4, std::string(giving_up_text(error.giving_up))),
      stop(7, 10),
      pause(7, 10, "Enter", key_colour),
      stop(7, 10),
  });
  // clang-format on
  return s;
}

}  // namespace

DeviceAnswer device_error_prompt(const DeviceError& error) {
  screen::ScreenHandle prompt = screen::open_screen(prompt_screen(error));
  return screen::run_pause_screen() ? DeviceAnswer::retry : DeviceAnswer::give_up;
}

}  // namespace kithly::print
