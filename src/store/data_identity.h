#pragma once

#include <cstdint>
#include <string>

#include "platform/file_system.h"
#include "store/file_def.h"
#include "store/file_errors.h"

namespace kithly::store {

// The identity of the data file of `def` in `directory` (docs/file-format.md: made at its
// creation, never changed), read from its header without a lock, beside the program or
// not. 2 when the data file is not there.
Status read_data_identity(platform::FileSystem& files, const std::string& directory,
                          const FileDef& def, std::uint64_t& identity);

}  // namespace kithly::store
