#include "screen/screen.h"

#include <algorithm>

#include "base/dates.h"
#include "screen/fields.h"
#include "screen/program_today.h"
#include "screen/sound.h"
#include "screen/stop_message.h"

namespace kithly::screen {
namespace {

constexpr std::size_t kMaxAlerts = 16;

// The current window's place, or the whole screen while none is open (start-up shows and
// blanks before any screen).
Rect area_of(Layer& l) {
  return l.top() ? l.top()->rect : Rect{};
}
std::uint8_t colour_of(Layer& l) {
  return l.top() ? l.top()->def.colour : std::uint8_t{0x07};
}

// Bounds are clamped, so with 5 fields a call for 3 to 99 handles 3, 4 and 5, and a call for 0 to
// 0 handles none.
void each_field(int first, int last, void (*action)(Layer&, Window&, FieldPlace&)) {
  Layer& l = layer();
  Window& w = l.current();
  first = std::max(first, 1);
  last = std::min(last, w.field_count());
  for (int n = first; n <= last; ++n) action(l, w, w.field(n));
  l.flush();
}

// Each row takes the contents of the row `lines` below it, or above it when `lines` is negative.
// With 5 rows from row 10 and `lines` 1, rows 10 to 13 copy 11 to 14, and row 14 has no source
// inside the rectangle, so it is blanked.
void scroll(int row, int col, int rows, int cols, int lines) {
  Layer& l = layer();
  Rect a = area_of(l);
  int top = a.top + row - 1;
  int left = a.left + col - 1;
  bool up = lines > 0;
  for (int i = 0; i < rows; ++i) {
    int r = up ? top + i : top + rows - 1 - i;  // rows are moved in the order that keeps sources
    int from = r + lines;
    bool inside = from >= top && from < top + rows;
    for (int c = left; c < left + cols; ++c) {
      Cell* to = cell_at(l.cells(), r, c);
      if (!to) continue;
      const Cell* src = inside ? cell_at(l.cells(), from, c) : nullptr;
      if (src) {
        *to = *src;
      } else {
        to->ch = ' ';
      }
    }
  }
  l.flush();
}

}  // namespace

ScreenHandle::~ScreenHandle() {
  // Moving a handle leaves 0 in the old one, so the window is closed once, by the handle that
  // holds it last.
  if (id_ != 0) layer().close(id_);
}

ScreenHandle open_screen(ScreenDef def) {
  return ScreenHandle(layer().open(std::move(def)).id);
}

void show(int row, int col, std::string_view text) {
  Layer& l = layer();
  Rect a = area_of(l);
  write_cells(l.cells(), a.top + row - 1, a.left + col - 1, text, l.forced.value_or(colour_of(l)));
  l.flush();
}

void blank() {
  Rect a = area_of(layer());
  blank(1, 1, a.rows, a.cols);
}

void blank(int row, int col, int rows, int cols) {
  Layer& l = layer();
  Rect a = area_of(l);
  for (int r = 0; r < rows; ++r)
    write_cells(l.cells(), a.top + row - 1 + r, a.left + col - 1,
                std::string(static_cast<std::size_t>(std::max(cols, 0)), ' '), l.forced);
  l.flush();
}

void force_colour(int foreground, int background) {
  std::uint8_t attr = attribute(foreground, background);
  if (foreground >= 16) attr |= kBlinkBit;
  layer().forced = attr;
}

void release_colour() {
  layer().forced.reset();
}

void hide_cursor() {
  layer().cursor.shape = platform::CursorShape::hidden;
}

void place_cursor(int row, int col) {
  Layer& l = layer();
  Rect a = area_of(l);
  // The shape is set along with the place, so this also ends a hide_cursor().
  l.cursor = {l.insert_mode ? platform::CursorShape::insert : platform::CursorShape::overwrite,
              a.top + row - 1, a.left + col - 1};
}

void display() {
  Layer& l = layer();
  Window& w = l.current();
  for (const DisplayPlace& d : w.displays) {
    const auto& field = std::get<DisplayField>(w.def.elements[d.element]);
    Position at{d.row, d.col};
    if (!d.occurrences.empty()) {
      std::int64_t k = d.index.number();
      // An index outside the repeat, such as 0 or 4 with 3 occurrences, skips the field and leaves
      // the screen there as it is.
      if (k < 1 || k > static_cast<std::int64_t>(d.occurrences.size())) continue;
      at = d.occurrences[static_cast<std::size_t>(k - 1)];
    }
    write_cells(l.cells(), at.row, at.col, field.picture.format(field.var), paint_attr(l, d.attr));
  }
  each_field(1, w.field_count(), display_field);
}

void display(int first, int last) {
  each_field(first, last, display_field);
}

void update() {
  each_field(1, layer().current().field_count(), update_field);
}

void update_current() {
  int n = layer().current().completed;
  each_field(n, n, update_field);
}

void select(int field) {
  Window& w = layer().current();
  // The inner max keeps the upper bound at 1 or more, which std::clamp needs when the window has
  // no fields.
  w.next = std::clamp(field, 1, std::max(w.field_count(), 1));
  if (w.advancing && w.next == w.completed) w.advancing = false;
}

void select(Relative where) {
  Window& w = layer().current();
  int base = w.completed;
  switch (where) {
    case Relative::current:
      select(base);
      return;
    case Relative::previous:
      select(base - 1);
      return;
    case Relative::next:
      // On the last field the clamp brings this back to `completed`, which also stops a running
      // advance; `previous` on field 1 does the same.
      select(base + 1);
      return;
  }
}

void select() {
  layer().current().advancing = true;
}

// The order matters: select(Relative::current) clears `advancing` when it lands on the completed
// field, so select() must come last or the advance would be cancelled before it began.
void advance_from_current() {
  update();
  select(Relative::current);
  select();
}

int field_number() {
  return layer().current().completed;
}

int next_field() {
  return layer().current().next;
}

int last_key() {
  return layer().last_key;
}

int choice() {
  return layer().current().choice;
}

void alert() {
  layer().current().alerts.clear();
}

void alert(int key) {
  alert(key, key);
}

void alert(int first, int last) {
  Window& w = layer().current();
  // A range takes one slot however many keys it spans; once 16 are held, further ones are dropped
  // without notice.
  if (w.alerts.size() < kMaxAlerts) w.alerts.push_back({first, last});
}

void alert_leaving(int key) {
  Window& w = layer().current();
  if (w.alerts.size() < kMaxAlerts) w.alerts.push_back({key, key, true});
}

void help_file(std::string_view name) {
  layer().help_file = std::string(name);
}

void help_topic(std::string_view topic) {
  layer().help_topic = std::string(topic);
}

void beep(int hertz, int hundredths) {
  sound_beep(layer(), hertz, hundredths);
}

void beep() {
  error_beep(layer());
}

void stop(std::string_view text) {
  stop_message(layer(), text);
}

std::string clip(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string centre(std::string_view text, int width) {
  const std::size_t first = text.find_first_not_of(' ');
  const std::string_view core = first == std::string_view::npos
                                    ? std::string_view()
                                    : text.substr(first, text.find_last_not_of(' ') + 1 - first);
  const auto w = static_cast<std::size_t>(std::max(width, 0));
  if (core.size() >= w) return std::string(core.substr(0, w));
  std::string out(w, ' ');
  // Adding 1 puts an odd blank on the left: 3 characters in width 10 start at offset 4, with 4
  // blanks before and 3 after.
  core.copy(out.data() + (w - core.size() + 1) / 2, core.size());
  return out;
}

std::string centre(std::string_view text) {
  return centre(text, static_cast<int>(text.size()));
}

ListPlace list_place(int field) {
  Layer& l = layer();
  Window& w = l.current();
  const FieldPlace& f = w.field(field);
  return {f.row - w.rect.top + 1, f.col - w.rect.left + 1, static_cast<int>(f.occurrences.size())};
}

void show_in_row(int field, int k, int col, std::string_view text) {
  Layer& l = layer();
  Window& w = l.current();
  const FieldPlace& f = w.field(field);
  if (k < 1 || k > static_cast<int>(f.occurrences.size())) return;
  Position p = f.occurrences[static_cast<std::size_t>(k - 1)];
  write_cells(l.cells(), p.row, w.rect.left + col - 1, text, l.forced);
  l.flush();
}

void scroll_up(int row, int col, int rows, int cols, int lines) {
  scroll(row, col, rows, cols, lines);
}

void scroll_down(int row, int col, int rows, int cols, int lines) {
  scroll(row, col, rows, cols, -lines);
}

std::optional<int> peek_key() {
  return layer().peek_key();
}

bool wait_for_key(int hundredths) {
  return layer().wait_for_key(hundredths);
}

std::int32_t today() {
  platform::CivilDate d = program_today(layer().platform().clock);
  return base::to_day_number(d.year, d.month, d.day);
}

void set_today(std::int32_t day) {
  base::Date d = base::from_day_number(day);
  // An invalid day comes back with year 0; returning here leaves the program's date as it was.
  if (d.year == 0) return;
  move_program_today(layer().platform().clock, {d.year, d.month, d.day});
}

}  // namespace kithly::screen
