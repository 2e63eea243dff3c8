#pragma once

#include <functional>

#include "book/records.h"

// The benchmark's people as a mail user keeps them: each with an e-mail line in the memo,
// "first.last@example.org", and one in five with a second at work.
namespace kithly::bench {

// Calls `person` with each of `people` people in turn.
void for_each_mail_person(int people, const std::function<void(const book::NamesBuffer&)>& person);

}  // namespace kithly::bench
