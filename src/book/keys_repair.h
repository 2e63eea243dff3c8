#pragma once

#include "store/keyed_file.h"

// Keys found damaged while the program runs are rebuilt at once, so that a list or a save
// goes on instead of showing an empty list or a false error.
namespace kithly::book {

// Rebuilds the file's keys under the reverse status line of start-up; the position in a
// key stays where it was. True when the keys are whole again.
bool rebuild_keys_now(store::KeyedFile& file);

// True for the errors of a record that cannot be read; the position has moved past it.
bool is_damaged_record(int error_code);

}  // namespace kithly::book
