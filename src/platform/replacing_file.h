#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace kithly::platform {

// A job that puts a whole new file at `path`: the bytes go to a new file beside it, which
// takes the old one's place only when the job finishes, so that a job given up or failed
// leaves what `path` held as it was. Through a link, the file it leads to is replaced and
// the link stays. nullptr with `error` set when the new file cannot be made.
std::unique_ptr<PrintJob> open_replacing_file(const std::string& path, std::string& error);

}  // namespace kithly::platform
