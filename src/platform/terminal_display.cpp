#include "platform/terminal_display.h"

#include <langinfo.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string_view>

// ncursesw: only the terminal driver's .cpp files see it.
#include <curses.h>

#include "base/code_page_437.h"
#include "platform/narrow_glyphs.h"
#include "platform/terminal_signals.h"

namespace kithly::platform {
namespace {

// Asked of xterm and its kind: report Ctrl-Enter and the like (modifyOtherKeys 1, never 2,
// which turns Ctrl-C into a sequence), and send Alt-key as Esc and the key.
constexpr const char* kRequestKeys = "\x1b[>4;1m\x1b[?1036s\x1b[?1036h";
constexpr const char* kResetKeys = "\x1b[>4m\x1b[?1036r";

SCREEN* g_screen = nullptr;

std::string capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

// Terminfo padding ($<5>) means nothing to a terminal written to directly.
std::string without_padding(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '<') {
      const std::size_t end = text.find('>', i);
      if (end != std::string::npos) {
        i = end;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

bool locale_is_utf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// xterm and the terminals that take its name resize their window when asked to; the rest
// would only ignore the request, or show it.
bool takes_size_requests() {
  const char* term = std::getenv("TERM");
  return term != nullptr && std::strncmp(term, "xterm", 5) == 0;
}

// A UTF-8 locale named but not installed: the terminal is UTF-8 all the same.
bool environment_asks_utf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string lower(value);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
  }
  return false;
}

bool locale_has(char32_t c) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(bytes, static_cast<wchar_t>(c), &state) != static_cast<std::size_t>(-1);
}

// The terminal's description lists the glyphs it draws as pairs of letters (the glyph's
// letter, then the character that draws it); the library draws the others as ASCII.
bool line_set_has(char letter) {
  const char* pairs = tigetstr("acsc");
  if (pairs == nullptr || pairs == reinterpret_cast<const char*>(-1)) return false;
  const std::string_view listed(pairs);
  for (std::size_t i = 0; i < listed.size(); i += 2) {
    if (listed[i] == letter) return true;
  }
  return false;
}

bool wants_key_requests() {
  const char* term = std::getenv("TERM");
  return term == nullptr || std::strncmp(term, "linux", 5) != 0;
}

// Terminfo strings go out through stdio, apart from the library's own buffer: flushed at
// once so they arrive in order with what the library writes.
void send(const std::string& bytes) {
  if (bytes.empty()) return;
  putp(bytes.c_str());
  std::fflush(stdout);
}

// The words of `text` in lines of at most `width`; a longer word is cut.
void wrap(const std::string& text, std::size_t width, std::vector<std::string>& out) {
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    start = end + 1;
    while (word.size() > width) {
      if (!line.empty()) out.push_back(std::move(line)), line.clear();
      out.push_back(word.substr(0, width));
      word.erase(0, width);
    }
    if (line.empty()) {
      line = word;
    } else if (line.size() + 1 + word.size() <= width) {
      line += ' ' + word;
    } else {
      out.push_back(std::move(line));
      line = word;
    }
  }
  if (!line.empty()) out.push_back(line);
}

}  // namespace

std::vector<std::string> too_small_message(int columns, int lines) {
  const std::size_t width = static_cast<std::size_t>(std::max(columns, 1));
  std::vector<std::string> out;
  wrap("KITHLY needs a terminal of at least 80 columns and 25 lines;", width, out);
  wrap("this one has " + std::to_string(columns) + " columns and " + std::to_string(lines) +
           " lines.",
       width, out);
  wrap("Make it larger to go on, or press F4, Esc or Ctrl-C to end KITHLY.", width, out);
  return out;
}

std::unique_ptr<TerminalDisplay> TerminalDisplay::open(std::string& error) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "KITHLY runs in a terminal: start it from one.";
    return nullptr;
  }
  if (std::setlocale(LC_ALL, "") == nullptr && environment_asks_utf8()) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }

  terminal_signals::remember_modes();
  g_screen = newterm(nullptr, stdout, stdin);
  if (g_screen == nullptr) {
    const char* term = std::getenv("TERM");
    error = std::string("KITHLY cannot use this terminal (TERM=") + (term ? term : "") + ").";
    return nullptr;
  }
  std::unique_ptr<TerminalDisplay> display(new TerminalDisplay());
  display->open_ = true;
  display->utf8_ = locale_is_utf8();
  if (!display->utf8_) {
    for (int byte = 0; byte < 256; ++byte) {
      display->narrow_glyphs_[byte] =
          narrow_glyph(static_cast<std::uint8_t>(byte), locale_has, line_set_has);
    }
  }
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(25);
  wtimeout(stdscr, 0);
  curs_set(0);
  if (has_colors() && start_color() == OK) {
    display->depth_ = colour_depth(COLORS, COLOR_PAIRS);
    for (const ColourPair& p : colour_pairs(display->depth_)) {
      init_pair(static_cast<short>(p.pair), static_cast<short>(p.foreground),
                static_cast<short>(p.background));
    }
  }
  display->cursor_shape_cap_ = capability("Ss");
  display->cursor_reset_cap_ = capability("Se");
  display->keys_requested_ = wants_key_requests();
  if (display->keys_requested_) send(kRequestKeys);

  std::string restore = display->keys_requested_ ? kResetKeys : "";
  for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) restore += capability(name);
  if (!display->cursor_shape_cap_.empty()) restore += display->cursor_reset_cap_;
  terminal_signals::arm(without_padding(restore));

  display->cells_.fill(Cell{});
  display->resized();
  return display;
}

TerminalDisplay::~TerminalDisplay() {
  close();
}

void TerminalDisplay::close() {
  if (!open_) return;
  open_ = false;
  terminal_signals::disarm();
  // Given back even after a hang-up: a SIGHUP may come while the terminal is still there,
  // and writes to one that is gone fail harmlessly.
  if (keys_requested_) send(kResetKeys);
  if (shape_sent_) send(cursor_reset_cap_);
  curs_set(1);
  endwin();
  delscreen(g_screen);
  g_screen = nullptr;
}

void TerminalDisplay::show(const CellGrid& cells, const Cursor& cursor) {
  cells_ = cells;
  cursor_ = cursor;
  if (!open_ || terminal_signals::terminal_lost() || too_small_) return;
  for (int row = 0; row < kScreenRows; ++row) {
    const auto first = cells_.begin() + row * kScreenCols;
    if (!shown_valid_ ||
        !std::equal(first, first + kScreenCols, shown_.begin() + row * kScreenCols)) {
      draw_row(row);
    }
  }
  shown_ = cells_;
  shown_valid_ = true;
  draw_cursor();
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalDisplay::resized() {
  if (!open_ || terminal_signals::terminal_lost()) return;
  too_small_ = COLS < kScreenCols || LINES < kScreenRows;
  if (too_small_ && !size_asked_ && takes_size_requests()) {
    // Once: a terminal the user keeps small stays so. A larger side stays as it is.
    size_asked_ = true;
    send("\x1b[8;" + std::to_string(std::max(LINES, kScreenRows)) + ";" +
         std::to_string(std::max(COLS, kScreenCols)) + "t");
  }
  top_ = std::max(0, (LINES - kScreenRows) / 2);
  left_ = std::max(0, (COLS - kScreenCols) / 2);
  werase(stdscr);
  shown_valid_ = false;
  if (too_small_) {
    draw_too_small_message();
    return;
  }
  clearok(stdscr, TRUE);
  show(cells_, cursor_);
}

Charset TerminalDisplay::charset() const {
  return locale_is_utf8() ? Charset::utf8 : Charset::locale;
}

void TerminalDisplay::bell() {
  if (open_ && !terminal_signals::terminal_lost()) beep();
}

void TerminalDisplay::draw_row(int row) {
  cchar_t line[kScreenCols];
  for (int col = 0; col < kScreenCols; ++col) {
    const Cell& cell = cells_[row * kScreenCols + col];
    wchar_t text[2] = {static_cast<wchar_t>(base::cp437::to_unicode(cell.ch)), L'\0'};
    attr_t attributes = A_NORMAL;
    if (!utf8_) {
      const NarrowGlyph& glyph = narrow_glyphs_[cell.ch];
      text[0] = static_cast<wchar_t>(glyph.code);
      if (glyph.kind == NarrowGlyph::Kind::line_drawing) {
        // The library's table: the terminal's own character with A_ALTCHARSET, or an ASCII
        // stand-in where the terminal has no line drawing.
        const chtype drawn = NCURSES_ACS(static_cast<unsigned char>(glyph.code));
        text[0] = static_cast<wchar_t>(drawn & A_CHARTEXT);
        attributes |= drawn & A_ALTCHARSET;
      }
    }
    const CellStyle style = style_for(cell.attr, depth_);
    if (style.bold) attributes |= A_BOLD;
    if (style.blink) attributes |= A_BLINK;
    if (style.reverse) attributes |= A_REVERSE;
    setcchar(&line[col], text, attributes, static_cast<short>(style.pair), nullptr);
  }
  // Writing cells this way does not move the cursor, so the bottom-right cell is safe.
  mvadd_wchnstr(top_ + row, left_, line, kScreenCols);
}

void TerminalDisplay::draw_cursor() {
  if (cursor_.shape == CursorShape::hidden) {
    curs_set(0);
    return;
  }
  wmove(stdscr, top_ + cursor_.row - 1, left_ + cursor_.col - 1);
  if (!shape_sent_ || shown_shape_ != cursor_.shape) {
    // Insert mode shows a block, overwrite an underline.
    const bool insert = cursor_.shape == CursorShape::insert;
    if (!cursor_shape_cap_.empty()) {
      send(tiparm(cursor_shape_cap_.c_str(), insert ? 2 : 4));
      curs_set(1);
    } else {
      curs_set(insert ? 2 : 1);
    }
    shown_shape_ = cursor_.shape;
    shape_sent_ = true;
  } else {
    curs_set(cursor_shape_cap_.empty() && cursor_.shape == CursorShape::insert ? 2 : 1);
  }
}

void TerminalDisplay::draw_too_small_message() {
  curs_set(0);
  const std::vector<std::string> lines = too_small_message(COLS, LINES);
  for (int i = 0; i < static_cast<int>(lines.size()) && i < LINES; ++i) {
    mvaddnstr(i, 0, lines[i].c_str(), COLS);
  }
  wnoutrefresh(stdscr);
  doupdate();
}

}  // namespace kithly::platform
