/*
 * Moves a selection bar over the filled rows of a list page and tells the caller, key by key,
 * whether to go on waiting or to leave. key() sorts the codes, and its moves find rows through
 * next_filled(). The caller checks empty() before sending keys, as row 0 stands for no row.
 */
#include "platform/key_codes.h"
#include "screen/list_field.h"

namespace kithly::screen {

ListBar::ListBar(std::vector<bool> filled, int row) : filled_(std::move(filled)) {
  // The parameter has been moved from and hides the method, hence this->. The range test comes
  // first because filled() indexes unchecked.
  if (row >= 1 && row <= rows() && this->filled(row)) {
    row_ = row;
  } else {
    row_ = next_filled(0, 1);
  }
}

int ListBar::next_filled(int from, int step) const {
  // The row `from` itself is skipped, so 0 and rows() + 1 are the starts that cover the whole
  // page.
  for (int r = from + step; r >= 1 && r <= rows(); r += step)
    if (filled(r)) return r;
  return 0;
}

// Down and its kin: to the next filled row; from the last row, or over blank rows to the
// bottom of the page, to the list.
ListBar::Result ListBar::down() {
  int to = next_filled(row_, 1);
  if (row_ == rows() || to == 0) {
    // The list gets the page's bottom row even if it is blank: with rows 1 and 2 of 5 filled, Down
    // on 2 reports row 5.
    row_ = rows();
    return Result::to_list;
  }
  row_ = to;
  return Result::moved;
}

ListBar::Result ListBar::up() {
  int to = next_filled(row_, -1);
  if (row_ == 1 || to == 0) return Result::to_list;
  row_ = to;
  return Result::moved;
}

ListBar::Result ListBar::key(int code) {
  if (code >= 32 && code <= 254) return Result::to_list;
  switch (code) {
    case key::kDown:
    case key::kTab:
    case key::kRight:
      return down();
    case key::kUp:
      return up();
    case key::kShiftTab:
    case key::kLeft: {
      int to = next_filled(row_, -1);
      if (row_ == 1 || to == 0) return Result::back;
      row_ = to;
      return Result::moved;
    }
    case key::kHome:
      row_ = next_filled(0, 1);
      return Result::moved;
    case key::kEnd:
      row_ = next_filled(rows() + 1, -1);
      return Result::moved;
    case key::kEsc:
      return Result::back;
    case key::kEnter:
    case key::kBackspace:
    case key::kPgUp:
    case key::kPgDn:
    case key::kIns:
    case key::kDel:
    case key::kCtrlPgUp:
    case key::kCtrlPgDn:
      return Result::to_list;
    default:
      return Result::ignored;
  }
}

}  // namespace kithly::screen
