#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "command_options.h"

// The commands kithly-tool knows, as its help shows them. A new command is one more row in
// the table of command_table.cpp.
namespace kithly::tool {

struct ToolCommand {
  std::string_view name;
  std::string_view operands;  // after the optional DIR, as the usage line shows them
  std::string_view options;   // the options it takes, as the usage line shows them
  std::size_t operand_count;  // how many operands follow the optional DIR
  bool makes_folder;          // creates the data folder when it is missing
  std::string_view summary;   // one line for the tool's help
  std::string_view help;      // what the command's --help adds to its usage line
  // Runs the command on the data folder; returns the exit code.
  int (*run)(const std::string& folder, const std::vector<std::string>& operands,
             const CommandOptions& options);
  std::string_view options_kept = {};  // taken for old scripts' sake, not shown, no effect
};

const std::vector<ToolCommand>& tool_commands();

// "usage: kithly-tool [-d DIR] NAME [DIR] OPERANDS OPTIONS", with its line end.
std::string usage_line(const ToolCommand& command);

// True when every option given is one the command takes.
bool takes_options(const ToolCommand& command, const CommandOptions& options);

}  // namespace kithly::tool
