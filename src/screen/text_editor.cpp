/*
 * Edits a block of text held as `rows_` lines of exactly `cols_` characters, padded with blanks.
 * key() turns one key code into a change of text or cursor and reports whether the key was taken,
 * refused or asks to leave the field. Edits keep both dimensions, so text() returns rows times
 * columns characters, and those that would push text out of its line or off the block are refused.
 */
#include "screen/text_editor.h"

#include <algorithm>

#include "platform/key_codes.h"

namespace kithly::screen {

TextEditor::TextEditor(std::string_view text, int rows, int cols, bool insert)
    : rows_(rows), cols_(cols), insert_(insert) {
  for (int r = 0; r < rows; ++r) {
    // Text past the last line is dropped and missing text becomes blanks: with 2 rows of 10, 13
    // characters fill the first line and 3 places of the second.
    std::size_t start = static_cast<std::size_t>(r * cols);
    std::string line(start < text.size() ? text.substr(start, static_cast<std::size_t>(cols)) : "");
    line.resize(static_cast<std::size_t>(cols), ' ');
    lines_.push_back(std::move(line));
  }
  original_ = lines_;
}

std::string TextEditor::text() const {
  std::string out;
  for (const std::string& line : lines_) out += line;
  return out;
}

int TextEditor::length(int r) const {
  // Blanks typed at the end cannot be told from padding, so they do not count.
  std::size_t end = line(r).find_last_not_of(' ');
  return end == std::string::npos ? 0 : static_cast<int>(end) + 1;
}

TextEditor::Result TextEditor::key(int code) {
  if (code >= 32 && code <= 255) return type(static_cast<char>(code));
  switch (code) {
    case key::kCtrlEnter:
      return Result::forward;
    case key::kEsc:
      // Esc works in two steps: after a change it restores the starting text and stays in the
      // field, and with nothing changed it leaves.
      if (!changed()) return Result::back;
      lines_ = original_;
      row_ = col_ = 0;
      return Result::edited;
    case key::kEnter:
      return break_line();
    case key::kUp:
      if (row_ == 0) return Result::refused;
      --row_;
      return Result::edited;
    case key::kDown:
      if (row_ == rows_ - 1) return Result::refused;
      ++row_;
      return Result::edited;
    case key::kLeft:
      if (col_ > 0) {
        --col_;
      } else if (row_ > 0) {
        --row_;
        // A full line has length cols_, one past the last position, hence the limit.
        col_ = std::min(length(row_), cols_ - 1);
      } else {
        return Result::refused;
      }
      return Result::edited;
    case key::kRight:
      if (col_ < cols_ - 1) {
        ++col_;
      } else if (row_ < rows_ - 1) {
        ++row_;
        col_ = 0;
      } else {
        return Result::refused;
      }
      return Result::edited;
    case key::kHome:
      col_ = 0;
      return Result::edited;
    case key::kEnd:
      col_ = std::min(length(row_), cols_ - 1);
      return Result::edited;
    case key::kTab:
      if (col_ == cols_ - 1) return Result::refused;
      // Stops lie at every eighth offset: 5 goes to 8, and 8 goes to 16.
      col_ = std::min((col_ / 8 + 1) * 8, cols_ - 1);
      return Result::edited;
    case key::kShiftTab:
      if (col_ == 0) return Result::refused;
      // Subtracting 1 first makes a cursor on a stop move to the one before: 8 goes to 0, 9 goes
      // to 8.
      col_ = (col_ - 1) / 8 * 8;
      return Result::edited;
    case key::kPgUp:
      row_ = 0;
      return Result::edited;
    case key::kPgDn:
      row_ = rows_ - 1;
      return Result::edited;
    case key::kCtrlHome:
      row_ = col_ = 0;
      return Result::edited;
    case key::kCtrlEnd:
      // Climbs over empty lines to the last one with text, or to the first line when all are
      // empty.
      row_ = rows_ - 1;
      while (row_ > 0 && length(row_) == 0) --row_;
      col_ = std::min(length(row_), cols_ - 1);
      return Result::edited;
    case key::kBackspace:
      if (col_ == 0) return join_with_previous();
      --col_;
      current().erase(static_cast<std::size_t>(col_), 1);
      current().push_back(' ');
      return Result::edited;
    case key::kDel:
      return delete_here();
    case key::kIns:
      insert_ = !insert_;
      return Result::edited;
    default:
      return Result::refused;
  }
}

TextEditor::Result TextEditor::type(char c) {
  std::string& line = current();
  if (insert_) {
    // Only a blank may be pushed out of the last place, so inserting loses no text.
    if (line.back() != ' ') return Result::refused;
    line.insert(static_cast<std::size_t>(col_), 1, c);
    line.pop_back();
  } else {
    line[static_cast<std::size_t>(col_)] = c;
  }
  if (col_ < cols_ - 1) {
    ++col_;
  } else if (row_ < rows_ - 1) {
    ++row_;
    col_ = 0;
  }
  return Result::edited;
}

// The rest of the line goes to a new line below; the lines below move down, so the last
// line must be empty.
TextEditor::Result TextEditor::break_line() {
  if (row_ == rows_ - 1 || length(rows_ - 1) > 0) return Result::refused;
  std::string rest = current().substr(static_cast<std::size_t>(col_));
  current().replace(static_cast<std::size_t>(col_), std::string::npos, rest.size(), ' ');
  // The last line is known to be empty here; dropping it before the insert keeps the count at
  // rows_.
  lines_.pop_back();
  rest.resize(static_cast<std::size_t>(cols_), ' ');
  lines_.insert(lines_.begin() + row_ + 1, rest);
  ++row_;
  col_ = 0;
  return Result::edited;
}

TextEditor::Result TextEditor::join_with_previous() {
  if (row_ == 0) return Result::refused;
  int joined_at = length(row_ - 1);
  // Tested before anything changes. With 10 columns, 6 and 4 characters join, while 6 and 5 are
  // refused.
  if (joined_at + length(row_) > cols_) return Result::refused;
  std::string& previous = lines_[static_cast<std::size_t>(row_ - 1)];
  previous.replace(static_cast<std::size_t>(joined_at), static_cast<std::size_t>(length(row_)),
                   current().substr(0, static_cast<std::size_t>(length(row_))));
  lines_.erase(lines_.begin() + row_);
  lines_.push_back(std::string(static_cast<std::size_t>(cols_), ' '));
  --row_;
  col_ = std::min(joined_at, cols_ - 1);
  return Result::edited;
}

// Deletes the character at the cursor; at or after the end of the line's text the next
// line is joined on here.
TextEditor::Result TextEditor::delete_here() {
  if (col_ >= length(row_) && row_ < rows_ - 1) {
    int next_length = length(row_ + 1);
    // Room is counted from the cursor, where the next line's text lands, and blanks before it
    // stay: at offset 7 of 10 columns, at most 3 characters fit.
    if (col_ + next_length > cols_) return Result::refused;
    std::string next = lines_[static_cast<std::size_t>(row_ + 1)];
    current().replace(static_cast<std::size_t>(col_), static_cast<std::size_t>(next_length),
                      next.substr(0, static_cast<std::size_t>(next_length)));
    lines_.erase(lines_.begin() + row_ + 1);
    lines_.push_back(std::string(static_cast<std::size_t>(cols_), ' '));
    return Result::edited;
  }
  // On the last line past its text this removes one padding blank and adds another, so nothing
  // changes.
  current().erase(static_cast<std::size_t>(col_), 1);
  current().push_back(' ');
  return Result::edited;
}

}  // namespace kithly::screen
