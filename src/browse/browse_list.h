#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "book/globals.h"
#include "browse/list_settings.h"

// The browse-list engine: one page of a file in the order of a key, a bar on one row, moves
// by a line or a page, the type-ahead locator, insert, change and delete through the update
// form, and select mode. Every list of the program is this engine with its settings.
namespace kithly::browse {

class BrowseList {
 public:
  explicit BrowseList(ListSettings settings);

  // Runs the list from its start to its end, as a list procedure does.
  void run();

 private:
  // One row of the page: the record it shows, the texts of its columns and a copy of the
  // record's key components, so the file can be positioned back on exactly that record.
  struct Entry {
    std::uint32_t PTR = 0;
    std::vector<std::string> columns;
    std::vector<std::uint8_t> key;
  };

  store::KeyedFile& file() { return *s_.file; }
  int list_field() const { return stations_ + 1; }
  Admit admit(Direction d) { return s_.admit ? s_.admit(d) : Admit::take; }

  // Entry-level routines, and the reads that fill the rows (browse_list_rows.cpp).
  Entry ROW_FROM_RECORD();
  void KEY_FROM_ROW(const Entry& entry);
  void ROW_TO_SCREEN(const Entry& entry);
  bool READ_SELECTED();
  void ROW_APPEND();
  void ROW_PREPEND();
  void POSITION_AFTER_PAGE();
  void POSITION_BEFORE_PAGE();
  bool read_on(Direction d);
  bool after_wrap() { return s_.after_wrap && s_.after_wrap(); }
  bool wrap_around(Direction d, bool was_after);

  // Page-level routines (browse_list_paging.cpp).
  void PAGE_SHOW();
  void PAGE_FORWARD();
  void PAGE_BACKWARD();
  void PAGE_FROM_TOP();
  void PAGE_FROM_END();
  void PAGE_AT_RECORD();
  void PAGE_REFRESH();
  void position_first();
  void position_last();
  void first_page();

  // The key loop (browse_list.cpp).
  // One turn of the key loop; false when the list ends.
  bool cycle();
  bool station(int field, int key);
  bool insert_into_empty_page();
  bool act(int key);
  void call_form(std::int16_t action);

  // The type-ahead locator (browse_list_locator.cpp).
  // Takes a key of the list field; true while it waits for more typing.
  bool locate(int key);
  void edit_locator(int key);
  bool typing_waits();
  void search_locator();

  ListSettings s_;
  int stations_;  // stops ahead of the list field

  std::deque<Entry> TABLE;
  std::int32_t CUR_ROW = 1;
  int TOP_ROW = 1, LEFT_COL = 1;
  int PAGE_SIZE, AREA_ROWS, AREA_COLS;
  bool FOUND = false;
  std::uint32_t NEW_PTR = 0;
  std::int16_t SAVED_ACTION = book::kDone;
  bool HAS_RECORDS = true;
  std::string LOCATOR;
  int LOC_LEN = 0;
  bool picked_ = false;
};

}  // namespace kithly::browse
