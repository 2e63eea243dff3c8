#pragma once

#include <optional>
#include <string>
#include <vector>

// The options of the commands, as the command line gave them.
namespace kithly::tool {

struct CommandOptions {
  bool vcard = false;
  bool ics = false;
  bool verbose = false;
  bool no_header = false;
  bool ignore_unknown = false;
  bool skip_existing = false;
  bool all_or_nothing = false;
  bool dry_run = false;
  bool force = false;
  std::optional<std::string> vcard_version;
  std::optional<std::string> days;
  std::optional<std::string> from;
  std::vector<std::string> given;  // each option as typed, for the check of what a command takes
};

}  // namespace kithly::tool
