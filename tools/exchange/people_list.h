#pragma once

#include <functional>
#include <string>
#include <vector>

#include "book/records.h"
#include "store/committed_read.h"
#include "store/keyed_file.h"

// Every person of NAMES once, in the order the exports write them.
namespace kithly::exchange {

// Hands each person to `take` as `buffer` holds it, with its record number: first in NAM:BY_LNAME
// order, then the people that key leaves out (blank last and first names) in record-number order.
// `names` is open and `buffer` is its record buffer. A damaged record is passed over and its
// number added to `damaged`, so that every readable person is still handed on. False with
// `error` set when a read failed otherwise.
bool for_each_person(store::KeyedFile& names, const book::NamesBuffer& buffer,
                     const std::function<void(const book::NamesBuffer&, std::uint32_t)>& take,
                     std::vector<std::uint32_t>& damaged, std::string& error);

// The same for the records as `image` holds them, read beside the program: the order is made
// here, as the key files on disk are not current while the program has them open. `image`
// is NAMES's; each person is copied to `buffer` before it is handed on.
void for_each_person(const store::CommittedImage& image, book::NamesBuffer& buffer,
                     const std::function<void(const book::NamesBuffer&, std::uint32_t)>& take,
                     std::vector<std::uint32_t>& damaged);

}  // namespace kithly::exchange
