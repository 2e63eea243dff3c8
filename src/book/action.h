#pragma once

#include <optional>

#include "book/globals.h"
#include "store/keyed_file.h"

namespace kithly::book {

// Calls a procedure that reports through ACTION while keeping the caller's own ACTION:
// sets ACTION to `action` for the call when one is given, and puts the caller's value back
// afterwards. Returns the ACTION the procedure left (0 when it did its job).
template <typename Procedure>
std::int16_t call_keeping_action(Procedure&& procedure, std::optional<std::int16_t> action = {}) {
  const std::int16_t kept = ACTION;
  if (action) ACTION = *action;
  procedure();
  const std::int16_t outcome = ACTION;
  ACTION = kept;
  return outcome;
}

// Stores the file's record buffer as ACTION asks (1 add, 2 put, 3 remove; nothing for any
// other value); the file's error code.
int write_as_action(store::KeyedFile& file);

}  // namespace kithly::book
