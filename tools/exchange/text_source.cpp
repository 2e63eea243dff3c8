/*
 * Copies the next bytes of a text in memory and shortens the view by them, so an empty view reads
 * as the end.
 */
#include "exchange/text_source.h"

#include <algorithm>

namespace kithly::exchange {

std::size_t TextInMemory::read(char* into, std::size_t room) {
  const std::size_t n = std::min(room, text_.size());
  std::copy_n(text_.data(), n, into);
  text_.remove_prefix(n);
  return n;
}

}  // namespace kithly::exchange
