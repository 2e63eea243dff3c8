#pragma once

namespace kithly::book {
class ProgramFiles;
}

namespace kithly::tool {

// Closes every file of a command that wrote to them and names on standard error each whose
// close failed: its saves are kept, but the disk refused a last write or sync. 2 then,
// `exit_code` otherwise.
int files_closed(book::ProgramFiles& program, int exit_code);

}  // namespace kithly::tool
