#pragma once

#include <functional>
#include <string>
#include <vector>

#include "book/records.h"
#include "platform/file_system.h"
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

// The same for the records of NAMES in `directory` as of the last save committed, read beside
// the program or without it (committed_read.h): the order is made there, as the key files on
// disk are not current while the program has them open. Each person is copied to `buffer`
// before it is handed on; with `wanted`, only the people it passes are.
store::Status for_each_person(
    platform::FileSystem& files, const std::string& directory, book::NamesBuffer& buffer,
    const std::function<void(const book::NamesBuffer&, std::uint32_t)>& take,
    store::CommittedFindings& found, const store::CommittedFilter& wanted = {});

}  // namespace kithly::exchange
