#pragma once

namespace kithly::tool {

// `exit_code` once standard output is flushed, or 2 after saying so when it could not be
// written.
int written(int exit_code);

}  // namespace kithly::tool
