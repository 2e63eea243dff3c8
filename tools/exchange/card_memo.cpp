#include "exchange/card_memo.h"

#include "base/code_page_437.h"
#include "book/records.h"
#include "exchange/memo_text.h"

namespace kithly::exchange {

PlacedMemo place_memo(const std::vector<MemoEntry>& entries, std::size_t properties) {
  PlacedMemo memo;
  memo.whole.assign(properties, true);
  memo.line_count.assign(properties, 0);
  for (const MemoEntry& entry : entries) {
    const std::size_t label_end = entry.labelled ? entry.text.find(": ") : std::string::npos;
    std::vector<std::string> wrapped =
        wrap_memo_line(entry.text, label_end == std::string::npos ? 0 : label_end + 2);
    for (std::string& line : wrapped) {
      ++memo.line_count[entry.from];
      if (memo.lines.size() == static_cast<std::size_t>(book::Memo::kLines)) {
        memo.whole[entry.from] = false;
        continue;
      }
      memo.made.push_back({base::cp437_to_utf8(line), entry.from});
      memo.lines.push_back(std::move(line));
    }
  }
  return memo;
}

}  // namespace kithly::exchange
