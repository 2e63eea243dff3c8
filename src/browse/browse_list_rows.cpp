#include <cstring>

#include "book/keys_repair.h"
#include "browse/browse_list.h"
#include "screen/screen.h"

namespace kithly::browse {
namespace {

std::string fitted(std::string text, int width) {
  text.resize(static_cast<std::size_t>(width), ' ');
  return text;
}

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

}  // namespace kithly::browse
