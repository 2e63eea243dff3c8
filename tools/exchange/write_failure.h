#pragma once

#include <string>

#include "platform/file_system.h"

// Why a file the tool makes could not be written, as its messages say it.
namespace kithly::exchange {

// "no such folder", "permission denied", "the disk is full", else "cannot be written".
std::string write_failure_text(platform::FileStatus status);

}  // namespace kithly::exchange
