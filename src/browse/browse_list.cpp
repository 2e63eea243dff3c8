#include "browse/browse_list.h"

#include <algorithm>
#include <cstring>

#include "base/field_types.h"
#include "book/globals.h"
#include "book/keys_repair.h"
#include "browse/list_screen.h"
#include "platform/key_codes.h"
#include "screen/screen.h"

namespace kithly::browse {
namespace {

using book::ACTION;
using book::kAdd;
using book::kChange;
using book::kDelete;
using book::kDone;
using book::kPick;

constexpr int kTypeaheadPause = 50;  // hundredths of a second
// The stops of a list with a pick, ahead of its pre-list stop and the list field.
constexpr int kEntryStation = 1;
constexpr int kPickStation = 2;

bool is_typing(int key) {
  return (key >= 32 && key <= 254) || key == key::kBackspace;
}

std::string fitted(std::string text, int width) {
  text.resize(static_cast<std::size_t>(width), ' ');
  return text;
}

// A quarter of the key's index stays in memory while the list runs.
class IndexKept {
 public:
  IndexKept(store::KeyedFile& file, int key) : file_(file), key_(key) {
    file_.buffer_index(key_, 0.25);
  }
  ~IndexKept() { file_.release_index(key_); }
  IndexKept(const IndexKept&) = delete;
  IndexKept& operator=(const IndexKept&) = delete;

 private:
  store::KeyedFile& file_;
  int key_;
};

// A row shows no memo: the reads that fill rows leave it unread.
class MemosUnread {
 public:
  explicit MemosUnread(store::KeyedFile& file) : file_(file) { file_.set_memo_reads(false); }
  ~MemosUnread() { file_.set_memo_reads(true); }
  MemosUnread(const MemosUnread&) = delete;
  MemosUnread& operator=(const MemosUnread&) = delete;

 private:
  store::KeyedFile& file_;
};

}  // namespace

BrowseList::BrowseList(ListSettings settings)
    : s_(std::move(settings)),
      stations_(s_.pick ? 3 : 1),
      PAGE_SIZE(s_.rows.page_size),
      AREA_ROWS(s_.rows.page_size),
      AREA_COLS(s_.rows.width) {}

// --- entry-level routines -------------------------------------------------------------

BrowseList::Entry BrowseList::ROW_FROM_RECORD() {
  Entry e;
  e.PTR = file().pointer();
  e.columns.reserve(s_.columns.size());
  for (const ListColumn& c : s_.columns) e.columns.push_back(fitted(c.text(), c.width));
  for (std::size_t field : file().def().keys[static_cast<std::size_t>(s_.key - 1)].components) {
    const store::FieldDef& f = file().def().fields[field];
    const std::uint8_t* at = s_.record.data() + f.offset;
    e.key.insert(e.key.end(), at, at + f.width);
  }
  return e;
}

void BrowseList::KEY_FROM_ROW(const Entry& entry) {
  const std::uint8_t* from = entry.key.data();
  for (std::size_t field : file().def().keys[static_cast<std::size_t>(s_.key - 1)].components) {
    const store::FieldDef& f = file().def().fields[field];
    std::memcpy(s_.record.data() + f.offset, from, f.width);
    from += f.width;
  }
}

void BrowseList::ROW_TO_SCREEN(const Entry& entry) {
  for (std::size_t i = 0; i < s_.columns.size(); ++i)
    screen::show_in_row(list_field(), CUR_ROW, s_.columns[i].col, entry.columns[i]);
}

bool BrowseList::READ_SELECTED() {
  if (CUR_ROW < 1 || CUR_ROW > static_cast<int>(TABLE.size())) return false;
  file().get(TABLE[static_cast<std::size_t>(CUR_ROW - 1)].PTR);
  return file().error_code() == 0;
}

// A read past the end answers 33, which ends the row as an end test would, with one key
// seek instead of two.
void BrowseList::ROW_APPEND() {
  FOUND = false;
  MemosUnread unread(file());
  while (read_on(Direction::forward)) {
    Admit a = admit(Direction::forward);
    if (a == Admit::skip) continue;
    if (a == Admit::end) return;
    FOUND = true;
    TABLE.push_back(ROW_FROM_RECORD());
    if (static_cast<int>(TABLE.size()) > PAGE_SIZE) TABLE.pop_front();
    return;
  }
}

void BrowseList::ROW_PREPEND() {
  FOUND = false;
  MemosUnread unread(file());
  while (read_on(Direction::backward)) {
    Admit a = admit(Direction::backward);
    if (a == Admit::skip) continue;
    if (a == Admit::end) return;
    FOUND = true;
    TABLE.push_front(ROW_FROM_RECORD());
    if (static_cast<int>(TABLE.size()) > PAGE_SIZE) TABLE.pop_back();
    return;
  }
}

// The next record in the list's order; false at the end of the file. In an order that
// wraps, a read that comes into the other part without going round the key's end has come
// full circle, and ends the order too. A damaged record is passed over; keys found damaged
// are rebuilt once and the read goes on from where it was.
bool BrowseList::read_on(Direction d) {
  const bool forward = d == Direction::forward;
  bool rebuilt = false;
  while (true) {
    const bool was_after = after_wrap();
    if (forward) {
      file().next();
    } else {
      file().previous();
    }
    const int code = file().error_code();
    if (code == 0) return after_wrap() == was_after;
    if (book::is_damaged_record(code)) continue;
    if (code == store::error::kRebuildKeys && !rebuilt) {
      rebuilt = true;
      if (book::rebuild_keys_now(file())) continue;
      return false;
    }
    if (wrap_around(d, was_after)) continue;
    return false;
  }
}

// Off the end of the key, an order that wraps goes on from its other end: forward from the
// part before the wrap, backward from the part after it.
bool BrowseList::wrap_around(Direction d, bool was_after) {
  if (!s_.after_wrap || was_after == (d == Direction::forward)) return false;
  if (d == Direction::forward) {
    file().clear_lowest();
  } else {
    file().clear_highest();
  }
  file().set_start(s_.key);
  return true;
}

// Re-reads the last row's record, so that the next forward read returns the one after it.
void BrowseList::POSITION_AFTER_PAGE() {
  const Entry& last = TABLE.back();
  KEY_FROM_ROW(last);
  MemosUnread unread(file());
  file().set_at(s_.key, last.PTR);
  file().next();
}

void BrowseList::POSITION_BEFORE_PAGE() {
  const Entry& first = TABLE.front();
  KEY_FROM_ROW(first);
  MemosUnread unread(file());
  file().set_at(s_.key, first.PTR);
  file().previous();
}

// --- page-level routines ---------------------------------------------------------------

void BrowseList::PAGE_SHOW() {
  int bar = CUR_ROW;
  for (std::size_t i = 0; i < TABLE.size(); ++i) {
    CUR_ROW = static_cast<int>(i) + 1;
    ROW_TO_SCREEN(TABLE[i]);
    if (TABLE[i].PTR == NEW_PTR) bar = CUR_ROW;
  }
  for (int row = static_cast<int>(TABLE.size()) + 1; row <= PAGE_SIZE; ++row)
    screen::blank(TOP_ROW + row - 1, LEFT_COL, 1, AREA_COLS);
  CUR_ROW = bar;
  NEW_PTR = 0;
  file().clear_blank();
}

// A page built from an empty table near the end is the last full page; a page scrolled
// forward near the end moves only as far as records remain.
void BrowseList::PAGE_FORWARD() {
  bool from_empty = TABLE.empty();
  for (int i = 0; i < PAGE_SIZE; ++i) {
    ROW_APPEND();
    if (FOUND) continue;
    if (from_empty) {
      PAGE_FROM_END();
      return;
    }
    break;
  }
  PAGE_SHOW();
}

void BrowseList::PAGE_BACKWARD() {
  for (int i = 0; i < PAGE_SIZE; ++i) {
    ROW_PREPEND();
    if (!FOUND) break;
  }
  PAGE_SHOW();
}

void BrowseList::PAGE_FROM_TOP() {
  TABLE.clear();
  position_first();
  for (CUR_ROW = 1; CUR_ROW <= PAGE_SIZE; ++CUR_ROW) {
    ROW_APPEND();
    if (!FOUND) break;
  }
  CUR_ROW = 1;
  PAGE_SHOW();
}

void BrowseList::PAGE_FROM_END() {
  int bar = CUR_ROW;
  TABLE.clear();
  position_last();
  for (CUR_ROW = PAGE_SIZE; CUR_ROW >= 1; --CUR_ROW) {
    ROW_PREPEND();
    if (!FOUND) break;
  }
  CUR_ROW = bar;
  PAGE_SHOW();
}

// A page that shows the record NEW_PTR (or, with 0, the first record not lower than the
// buffer's key value), with the bar on it.
void BrowseList::PAGE_AT_RECORD() {
  file().set_at(s_.key, NEW_PTR);
  if (NEW_PTR == 0) {
    file().next();
    NEW_PTR = file().pointer();
    file().skip_back();
  }
  TABLE.clear();
  PAGE_FORWARD();
}

// Refills the page from the record first on it, or from the next one when it is gone.
void BrowseList::PAGE_REFRESH() {
  const Entry first = TABLE.front();
  KEY_FROM_ROW(first);
  file().set_at(s_.key, first.PTR);
  TABLE.clear();
  PAGE_FORWARD();
}

void BrowseList::position_first() {
  file().clear_lowest();
  if (s_.position_first) {
    s_.position_first();
  } else {
    file().set_start(s_.key);
  }
}

// A backward read from the start of a key returns its last record.
void BrowseList::position_last() {
  file().clear_highest();
  if (s_.position_last) {
    s_.position_last();
  } else {
    file().set_start(s_.key);
  }
}

// In select mode the page shows the caller's record, else the first page.
void BrowseList::first_page() {
  if (ACTION == kPick) {
    NEW_PTR = file().pointer();
    if (NEW_PTR == 0) {
      file().set_at(s_.key);
      file().next();
      NEW_PTR = file().pointer();
    }
    PAGE_AT_RECORD();
  } else {
    CUR_ROW = 1;
    PAGE_FROM_TOP();
  }
}

// --- the list procedure ------------------------------------------------------------------

void BrowseList::run() {
  SAVED_ACTION = ACTION;
  std::vector<screen::Element>& elements = s_.screen.elements;
  int repeat_number = 1 + static_cast<int>(std::count_if(
                              elements.begin(), elements.end(), [](const screen::Element& e) {
                                return std::holds_alternative<screen::Repeat>(e);
                              }));
  const ListRows& rows = s_.rows;
  elements.push_back(screen::area(rows.top, rows.col, rows.page_size, rows.width, kRowsColour));
  if (s_.locator) {
    const ListLocator& l = *s_.locator;
    elements.push_back(screen::display(l.row, l.col, l.picture, LOCATOR, l.colour));
  }
  for (int i = 0; i < stations_; ++i) elements.push_back(screen::stop(rows.top, rows.col));
  elements.push_back(screen::repeat(PAGE_SIZE));
  elements.push_back(screen::list(rows.top, rows.col, repeat_number, CUR_ROW, 1, rows.width));
  screen::ScreenHandle shown = screen::open_screen(s_.screen);
  screen::hide_cursor();
  CUR_ROW = 1;
  screen::ListPlace place = screen::list_place(list_field());
  TOP_ROW = place.top_row;
  LEFT_COL = place.left_col;
  HAS_RECORDS = true;
  IndexKept index(file(), s_.key);

  if (!s_.pick) first_page();
  while (cycle()) {
  }
  TABLE.clear();
  if (!picked_) ACTION = SAVED_ACTION;
}

bool BrowseList::cycle() {
  ACTION = SAVED_ACTION;
  if (s_.before_wait) s_.before_wait();
  screen::alert();
  screen::alert(key::kF4);
  screen::alert(key::kF10);
  for (const ListKey& k : s_.keys) screen::alert(k.code);
  // With no rows to hold the bar the list field ends at once, without reading a key.
  bool empty_page = TABLE.empty();
  screen::accept();
  int key = screen::last_key();
  int field = screen::field_number();
  if (field != list_field()) return station(field, key);
  if (empty_page) return insert_into_empty_page();
  for (const ListKey& k : s_.keys) {
    if (key != k.code) continue;
    READ_SELECTED();
    k.call();
    PAGE_REFRESH();
    return true;
  }
  if (key == key::kF4) return false;
  if (s_.locator) {
    edit_locator(key);
    if (is_typing(key)) {
      if (typing_waits()) return true;
      search_locator();
    }
  }
  return act(key);
}

// The stops ahead of the list field. The last one leads into the list, or back from it;
// with a pick there are two more: the entry, where the list ends, and the pick itself.
bool BrowseList::station(int field, int key) {
  if (field == list_field() - 1) {
    if (key == key::kEsc) {
      LOCATOR.clear();
      screen::display();
      screen::hide_cursor();
      if (!s_.pick) return false;
      screen::select(kPickStation);
      return true;
    }
    LOC_LEN = 0;
    if (s_.locator) screen::place_cursor(s_.locator->row, s_.locator->col);
    screen::select(list_field());
    return true;
  }
  if (field == kPickStation) {
    bool picked = s_.pick();
    ACTION = SAVED_ACTION;
    if (!picked) {
      screen::select(kEntryStation);
      return true;
    }
    first_page();
    HAS_RECORDS = true;
    return true;
  }
  return key != key::kEsc && HAS_RECORDS;
}

// An empty page opens the form for an insert; when the file is still empty afterwards the
// list ends (or goes back to its pick).
bool BrowseList::insert_into_empty_page() {
  file().clear_blank();
  if (s_.preset_insert) s_.preset_insert();
  file().get(0);
  call_form(kAdd);
  NEW_PTR = file().pointer();
  PAGE_FROM_TOP();
  if (!TABLE.empty()) return true;
  HAS_RECORDS = false;
  if (!s_.pick) return false;
  screen::select(kPickStation);
  return true;
}

void BrowseList::edit_locator(int key) {
  const ListLocator& l = *s_.locator;
  if (key >= 32 && key <= 254) {
    if (LOC_LEN < l.width) {
      LOCATOR = LOCATOR.substr(0, static_cast<std::size_t>(LOC_LEN)) + static_cast<char>(key);
      ++LOC_LEN;
    }
  } else if (key == key::kBackspace) {
    if (LOC_LEN > 0) {
      --LOC_LEN;
      LOCATOR = LOCATOR.substr(0, static_cast<std::size_t>(LOC_LEN));
    }
  } else {
    LOC_LEN = 0;
    LOCATOR.clear();
  }
  screen::display();
  screen::place_cursor(l.row, l.col + LOC_LEN);
  l.to_key(screen::clip(LOCATOR));
}

// Half a second after a typed key for the next one: a burst of typing makes one search.
// Any other key ends the pause, and the search runs before that key is acted on.
bool BrowseList::typing_waits() {
  screen::wait_for_key(kTypeaheadPause);
  std::optional<int> waiting = screen::peek_key();
  return waiting && is_typing(*waiting);
}

// The page starts at the first key value not lower than the text, with the bar on it; a
// text after the last one shows the last page.
void BrowseList::search_locator() {
  if (LOC_LEN == 0) return;
  s_.locator->to_key(screen::clip(LOCATOR));
  file().set_at(s_.key);
  file().next();
  if (file().error_code() != 0 || admit(Direction::forward) == Admit::end) {
    position_last();
    file().previous();
  }
  NEW_PTR = file().pointer();
  file().skip_back();
  TABLE.clear();
  PAGE_FORWARD();
}

void BrowseList::call_form(std::int16_t action) {
  ACTION = action;
  if (s_.form) s_.form();
}

bool BrowseList::act(int key) {
  switch (key) {
    case key::kIns:
      file().clear_blank();
      if (s_.preset_insert) s_.preset_insert();
      file().get(0);
      call_form(kAdd);
      if (ACTION == kDone) {
        NEW_PTR = file().pointer();
        PAGE_AT_RECORD();
      }
      return true;
    case key::kEnter:
    case key::kF10: {
      bool read = READ_SELECTED();
      if (read && key == key::kEnter && ACTION == kPick) {
        ACTION = kDone;
        picked_ = true;
        return false;
      }
      if (read) {
        call_form(kChange);
        if (ACTION != kDone) return true;
      }
      NEW_PTR = file().pointer();
      PAGE_AT_RECORD();
      return true;
    }
    case key::kDel:
      if (READ_SELECTED()) {
        call_form(kDelete);
        if (ACTION == kDone) {
          int row = CUR_ROW;
          PAGE_REFRESH();
          CUR_ROW = row;
        }
      }
      return true;
    case key::kDown:
      POSITION_AFTER_PAGE();
      ROW_APPEND();
      if (FOUND) {
        screen::scroll_up(TOP_ROW, LEFT_COL, AREA_ROWS, AREA_COLS, 1);
        ROW_TO_SCREEN(TABLE.back());
      }
      return true;
    case key::kPgDn:
      POSITION_AFTER_PAGE();
      PAGE_FORWARD();
      return true;
    case key::kCtrlPgDn:
      PAGE_FROM_END();
      CUR_ROW = static_cast<int>(TABLE.size());
      return true;
    case key::kUp:
      POSITION_BEFORE_PAGE();
      ROW_PREPEND();
      if (FOUND) {
        screen::scroll_down(TOP_ROW, LEFT_COL, AREA_ROWS, AREA_COLS, 1);
        ROW_TO_SCREEN(TABLE.front());
      }
      return true;
    case key::kPgUp:
      POSITION_BEFORE_PAGE();
      PAGE_BACKWARD();
      return true;
    case key::kCtrlPgUp:
      PAGE_FROM_TOP();
      CUR_ROW = 1;
      return true;
    default:
      return true;
  }
}

}  // namespace kithly::browse
