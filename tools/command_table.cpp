#include "command_table.h"

#include "commands.h"

namespace kithly::tool {

const std::vector<ToolCommand>& tool_commands() {
  using Operands = std::vector<std::string>;
  static const std::vector<ToolCommand> commands = {
      {"check", "", 0, false, "check the data files, reading only",
       "Reads every record, key and memo of NAMES, CATEGORY and SETUP and says for each\n"
       "file whether it is consistent. Nothing is written. The exit status is 0 when\n"
       "all are consistent, 1 when one is not, 2 when one cannot be opened.\n",
       [](const std::string& folder, const Operands&) { return check(folder); }},
      {"rebuild", "", 0, false, "write new key files from the data files",
       "Writes the key files of NAMES and CATEGORY anew from their data files.\n",
       [](const std::string& folder, const Operands&) { return rebuild(folder); }},
      {"export", "", 0, false, "write the people as CSV to standard output",
       "Writes the people as CSV (RFC 4180, UTF-8) with a header of the field names,\n"
       "in last-name order.\n",
       [](const std::string& folder, const Operands&) { return export_csv(folder); }},
      {"import", " FILE", 1, true, "add the people of a CSV file",
       "Adds the rows of a CSV file with a header of field names, or nothing at all\n"
       "when a row is wrong; the error names its line and column. Creates the data\n"
       "folder and files when they do not exist.\n",
       [](const std::string& folder, const Operands& operands) {
         return import_csv(folder, operands[0]);
       }},
  };
  return commands;
}

}  // namespace kithly::tool
