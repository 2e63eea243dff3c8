#pragma once

#include <string>
#include <vector>

// The commands of kithly-tool that bring contacts in and out and look them up, with their
// options. Exit codes as in commands.h.
namespace kithly::tool {

// What `kithly-tool --help` lists for these commands, each line indented to follow
// "usage: ".
const char* contact_commands_usage();

// Whether `command` with `args` is one of these: import, export with --vcard or --ics,
// query, find and birthdays.
bool is_contact_command(const std::string& command, const std::vector<std::string>& args);
// Runs it; 2 after the usage when its arguments are wrong.
int run_contact_command(const std::string& command, const std::vector<std::string>& args);

}  // namespace kithly::tool
