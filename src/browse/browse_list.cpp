#include "browse/browse_list.h"

#include <algorithm>

#include "book/globals.h"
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

// The stops of a list with a pick, ahead of its pre-list stop and the list field.
constexpr int kEntryStation = 1;
constexpr int kPickStation = 2;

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

}  // namespace

BrowseList::BrowseList(ListSettings settings)
    : s_(std::move(settings)),
      stations_(s_.pick ? 3 : 1),
      PAGE_SIZE(s_.rows.page_size),
      AREA_ROWS(s_.rows.page_size),
      AREA_COLS(s_.rows.width) {}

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
  if (s_.locator && locate(key)) return true;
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

void BrowseList::call_form(std::int16_t action) {
  ACTION = action;
  if (s_.form) s_.form();
}

}  // namespace kithly::browse
