#pragma once

// The exit codes of the commands (commands.h).
namespace kithly::tool {

constexpr int kDone = 0;
constexpr int kNotConsistent = 1;
constexpr int kCannotOpen = 2;

}  // namespace kithly::tool
