#include "book/globals.h"
#include "browse/browse_list.h"
#include "screen/screen.h"

namespace kithly::browse {
namespace {

using book::ACTION;
using book::kPick;

}  // namespace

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

}  // namespace kithly::browse
