#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"

// The table of error texts of the data-file layer, and the engine's internal error value.
namespace kithly::store {

// The text shown for an error code; "" for 0, "ERROR <code>" for a code not in the table.
std::string error_text_of(int code);
// The same, naming the file `path` when the code is about what the file is (a link, not a
// regular file, a file left without its data file), since that file may not be the one the
// user opened.
std::string error_text_of(int code, const std::string& path);

// An outcome inside the engine: a code of the table and, for the check tool and tests, a
// line saying what exactly went wrong.
struct [[nodiscard]] Status {
  int code = 0;
  std::string detail;

  bool ok() const { return code == 0; }
  static Status error(int code, std::string detail = {}) { return Status{code, std::move(detail)}; }
};

// The code for a failed file call; `missing` is the code a missing file stands for.
int code_for(platform::FileStatus status, int missing);

}  // namespace kithly::store
