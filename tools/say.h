#pragma once

#include <string_view>

// Every message kithly-tool writes to standard error goes out here, as one line
// "kithly-tool: MESSAGE" with MESSAGE shown safe (exchange/shown_text.h): names, column
// and property names and values from a file are echoed in messages, and none of their
// bytes reaches the terminal raw.
namespace kithly::tool {

void say(std::string_view message);
// The same on standard output, for what a command did.
void tell(std::string_view message);

}  // namespace kithly::tool
