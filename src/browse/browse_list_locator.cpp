#include <optional>

#include "browse/browse_list.h"
#include "platform/key_codes.h"
#include "screen/screen.h"

namespace kithly::browse {
namespace {

constexpr int kTypeaheadPause = 50;  // hundredths of a second

bool is_typing(int key) {
  return (key >= 32 && key <= 254) || key == key::kBackspace;
}

}  // namespace

// Every key edits the locator; a typed one then searches, once the typing pauses.
bool BrowseList::locate(int key) {
  edit_locator(key);
  if (!is_typing(key)) return false;
  if (typing_waits()) return true;
  search_locator();
  return false;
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

}  // namespace kithly::browse
