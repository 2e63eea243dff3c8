#pragma once

#include <string>
#include <string_view>
#include <vector>

// The editing of a text box, apart from the screen: a text of rows x cols characters
// worked on as lines, like a small page of a typewriter.
namespace kithly::screen {

class TextEditor {
 public:
  enum class Result { edited, refused, forward, back };

  TextEditor(std::string_view text, int rows, int cols, bool insert);

  // Characters type at the cursor (the cursor runs on to the next line at a line's end);
  // Enter breaks the line; Backspace at a line's start and Del after its end join lines;
  // the arrows, Home, End, Tab, Shift-Tab move; PgUp and PgDn go to the first and last line,
  // Ctrl-Home and Ctrl-End to the start and the end of the text; Ins switches insert and
  // overwrite. Ctrl-Enter completes the box; Esc puts back a changed text, or leaves
  // backwards when nothing was changed.
  Result key(int code);

  std::string text() const;
  const std::string& line(int r) const { return lines_[static_cast<std::size_t>(r)]; }
  int row() const { return row_; }
  int col() const { return col_; }
  bool insert() const { return insert_; }
  bool changed() const { return lines_ != original_; }

 private:
  std::string& current() { return lines_[static_cast<std::size_t>(row_)]; }
  int length(int r) const;  // up to the last non-blank character
  Result type(char c);
  Result break_line();
  Result join_with_previous();
  Result delete_here();

  std::vector<std::string> lines_;
  std::vector<std::string> original_;
  int rows_, cols_;
  bool insert_;
  int row_ = 0, col_ = 0;
};

}  // namespace kithly::screen
