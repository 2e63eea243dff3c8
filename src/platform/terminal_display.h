#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/character_reader.h"
#include "platform/narrow_glyphs.h"
#include "platform/platform.h"
#include "platform/terminal_colours.h"

// The PC screen on a real terminal, through ncursesw, in the terminal's own locale: code
// page 437 as Unicode in a UTF-8 locale, otherwise as narrow glyphs (narrow_glyphs.h). One
// per process: opening it takes the terminal over (raw keys, no echo, the alternate
// screen), close gives it back.
namespace kithly::platform {

class TerminalDisplay : public Display {
 public:
  // Takes the terminal over; nullptr with `error` set when standard input and output are
  // not a terminal or the terminal cannot be used.
  static std::unique_ptr<TerminalDisplay> open(std::string& error);
  ~TerminalDisplay() override;
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  // Shows the 25 x 80 cells centred in the terminal; while the terminal is smaller than
  // that, a message saying so instead. Only rows that changed are sent.
  void show(const CellGrid& cells, const Cursor& cursor) override;

  // The terminal changed size: lays the screen out again and shows it. The first time the
  // terminal is too small, an xterm is asked to grow to 80 x 25.
  void resized();
  bool too_small() const { return too_small_; }
  // The character set of the keys typed.
  Charset charset() const;
  void bell();
  // Gives the terminal back as it was (main screen, modes, cursor), however the run ends.
  void close();

 private:
  TerminalDisplay() = default;
  void draw_row(int row);
  void draw_cursor();
  void draw_too_small_message();

  bool open_ = false;
  // A locale that is not UTF-8 gets each character drawn as its narrow glyph.
  bool utf8_ = true;
  std::array<NarrowGlyph, 256> narrow_glyphs_{};
  ColourDepth depth_ = ColourDepth::none;
  std::string cursor_shape_cap_;  // terminfo Ss, DECSCUSR
  std::string cursor_reset_cap_;  // terminfo Se
  bool keys_requested_ = false;   // modifyOtherKeys and meta-sends-escape were asked for
  int top_ = 0;
  int left_ = 0;
  bool too_small_ = false;
  bool size_asked_ = false;
  CellGrid cells_{};
  CellGrid shown_{};
  bool shown_valid_ = false;
  Cursor cursor_;
  CursorShape shown_shape_ = CursorShape::hidden;
  bool shape_sent_ = false;
};

// The lines of the message shown while the terminal is smaller than 80 x 25, each at most
// `columns` wide.
std::vector<std::string> too_small_message(int columns, int lines);

}  // namespace kithly::platform
