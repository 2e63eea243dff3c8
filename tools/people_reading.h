#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "book/records.h"
#include "store/committed_read.h"

namespace kithly::tool {

// Reads every person of NAMES in the exports' order, as of the last save committed, beside
// the program or without it; false after saying why not. `exit_code` is then 2, else 1
// when damaged or missing records were left out (each named), 0 otherwise. With `wanted`,
// only the people it passes are read whole and handed on.
bool read_people(const std::string& directory,
                 const std::function<void(const book::NamesBuffer&, std::uint32_t)>& take,
                 int& exit_code, const store::CommittedFilter& wanted = {});

}  // namespace kithly::tool
