#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "contact_commands.h"

namespace {

int usage(FILE* out = stderr) {
  std::fputs(
      "usage: kithly-tool check [DIR]      check the data files (default: this directory)\n"
      "       kithly-tool rebuild [DIR]    write new key files\n"
      "       kithly-tool export [DIR]     write NAMES as CSV to standard output\n"
      "       kithly-tool pdf [FILE.PRN] OUT.pdf  make a PDF of printed reports\n"
      "                                    (default: KITHLY.PRN in this directory)\n",
      out);
  std::fputs(kithly::tool::contact_commands_usage(), out);
  return out == stderr ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usage();
  const std::string command = args[0];
  args.erase(args.begin());
  if (command == "--help" || command == "-h") return usage(stdout);
  if (kithly::tool::is_contact_command(command, args))
    return kithly::tool::run_contact_command(command, args);
  if (command == "pdf") {
    if (args.size() == 1) return kithly::tool::print_pdf("KITHLY.PRN", args[0]);
    if (args.size() == 2) return kithly::tool::print_pdf(args[0], args[1]);
    return usage();
  }
  if (args.size() > 1) return usage();
  const std::string directory = args.empty() ? "" : args[0];
  if (command == "check") return kithly::tool::check(directory);
  if (command == "rebuild") return kithly::tool::rebuild(directory);
  if (command == "export") return kithly::tool::export_csv(directory);
  return usage();
}
