#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screen/elements.h"
#include "store/keyed_file.h"

// What makes one list of the browse engine: its file and key, its page, the columns of a
// row, the locator, the filter or range, its own function keys, the update form and the
// screen. Everything else is the engine's and the same for every list.
namespace kithly::browse {

// A column of a list row: where it sits on the screen and what it shows for the record in
// the file's buffer (cut or padded to the width).
struct ListColumn {
  int col = 1;
  int width = 1;
  std::function<std::string()> text;
};

// The type-ahead field that jumps to a key value. `to_key` puts the typed text (without
// trailing blanks) into the key's leading component in the buffer.
struct ListLocator {
  int row = 1, col = 1, width = 20;
  screen::Picture picture;
  screen::Colour colour;
  std::function<void(std::string_view)> to_key;
};

// What a filter or a range says about the record just read in key order.
enum class Admit { take, skip, end };
enum class Direction { forward, backward };

// A function key of the list's own: the highlighted record is read, the procedure called,
// and the page refreshed from its first row.
struct ListKey {
  int code = 0;
  std::function<void()> call;
};

// Where the rows of the list stand: the screen row of list row 1, the bar's left column and
// width, and the rows a page holds. The engine paints them light grey, and a one-line move
// shifts this rectangle.
struct ListRows {
  int top = 1, col = 1, width = 1;
  int page_size = 15;
};

struct ListSettings {
  store::KeyedFile* file = nullptr;
  std::span<std::uint8_t> record;  // the file's record buffer
  int key = 1;
  ListRows rows;
  std::vector<ListColumn> columns;
  std::optional<ListLocator> locator;
  std::vector<ListKey> keys;
  // The update form for insert, change and delete (ACTION kAdd, kChange, kDelete).
  std::function<void()> form;

  // Optional parts; empty means the whole file in key order and nothing more.
  // The filter or range, asked after every record read while building rows.
  std::function<Admit(Direction)> admit;
  // Positions the key where a forward read returns the range's first record, and where a
  // backward read returns its last; the buffer holds lowest (highest) values.
  std::function<void()> position_first, position_last;
  // An order that runs over the end of the key and on from its start (December's birthdays,
  // then January's): true when the record in the buffer, or the key value it holds, lies in
  // the part read after the key's start. The range's ends stay the filter's and the
  // positions'.
  std::function<bool()> after_wrap;
  // Fills the cleared buffer before an insert.
  std::function<void()> preset_insert;
  // Runs before every wait: header fields shown anew.
  std::function<void()> before_wait;
  // A station ahead of the list that picks what is listed; true when something was picked.
  // With it the list builds no page at start-up: it starts at the pick.
  std::function<bool()> pick;

  // The screen's frame, texts and display fields; the engine adds the rows, the locator, its stops
  // and the list field.
  screen::ScreenDef screen;
};

// The settings every list of people starts from: NAMES in the order of `key`, with the
// names form for insert, change and delete.
ListSettings people_list(int key);

}  // namespace kithly::browse
