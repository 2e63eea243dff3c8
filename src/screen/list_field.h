#pragma once

#include <vector>

// The selection bar of a scrolling list, apart from the screen: where each key takes the
// bar among the list rows, and which keys end the wait and go to the list.
namespace kithly::screen {

class ListBar {
 public:
  enum class Result {
    moved,    // the bar moved inside the page (or stayed); the wait goes on
    ignored,  // a key the list field does not use: error beep
    to_list,  // the wait ends; the key goes to the list with the bar's row
    back,     // the field is left backwards
  };

  // `filled[k - 1]` tells whether list row k shows anything; the bar starts on `row`, or on
  // the first filled row when that one is blank.
  ListBar(std::vector<bool> filled, int row);

  // No filled row at all: the wait ends at once, without a key.
  bool empty() const { return row_ == 0; }
  int row() const { return row_; }
  Result key(int code);

 private:
  int rows() const { return static_cast<int>(filled_.size()); }
  bool filled(int row) const { return filled_[static_cast<std::size_t>(row - 1)]; }
  int next_filled(int from, int step) const;  // 0 when none
  Result down();
  Result up();

  std::vector<bool> filled_;
  int row_ = 0;
};

}  // namespace kithly::screen
