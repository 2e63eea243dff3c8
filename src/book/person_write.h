#pragma once

#include "store/keyed_file.h"

namespace kithly::book {

// Stores NAM in `names` as ACTION asks, as the forms' save does, and keeps the person's
// identity in the card store: a person added gets an entry with a new UID (in place of
// whatever an entry left for that record number held), a person deleted loses theirs, and
// a change leaves it as it is, so that the UID stays the same across edits. The error code
// of the NAMES write.
int write_person(store::KeyedFile& names);

}  // namespace kithly::book
