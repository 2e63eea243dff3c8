#include "app/command_line.h"

#include <getopt.h>

namespace kithly::app {

const char* const kUsage =
    "usage: kithly [-d DIR]\n"
    "KITHLY, a personal address book, full-screen in this terminal.\n"
    "\n"
    "  -d, --dir=DIR   keep the data files in DIR (default: $KITHLY_DIR, else\n"
    "                  ${XDG_DATA_HOME:-~/.local/share}/kithly)\n"
    "  -h, --help      show this help and exit\n"
    "  -V, --version   show the version and exit\n"
    "\n"
    "Reports go to KITHLY.PRN in the data folder, or where KITHLY_PRINTER says.\n"
    "With KITHLY_SYNC=VDIR, kithly-tool sync keeps the book in step with the vCard\n"
    "folder VDIR, at start and at exit.\n"
    "See kithly(1).\n";

CommandLine parse_command_line(int argc, char* argv[]) {
  static const option kOptions[] = {{"dir", required_argument, nullptr, 'd'},
                                    {"help", no_argument, nullptr, 'h'},
                                    {"version", no_argument, nullptr, 'V'},
                                    {nullptr, 0, nullptr, 0}};
  CommandLine line;
  optind = 0;  // a fresh scan, also when the command line is read a second time
  opterr = 0;
  int option_index = 0;
  // "+" stops at the first argument that is no option; ":" reports a missing folder as ':' instead
  // of '?'.
  for (int found; (found = getopt_long(argc, argv, "+:d:hV", kOptions, &option_index)) != -1;) {
    switch (found) {
      case 'd':
        line.data_folder = optarg;
        if (line.data_folder.empty()) line.error = "-d needs a folder";
        break;
      case 'h':
        line.action = CommandLine::Action::help;
        break;
      case 'V':
        // Help wins over version, whichever comes first.
        if (line.action != CommandLine::Action::help) line.action = CommandLine::Action::version;
        break;
      case ':':
        line.error = std::string(argv[optind - 1]) + " needs a folder";
        break;
      default:
        // optopt holds an unknown short option's letter, but is 0 for an unknown long one, which
        // is quoted from argv.
        line.error = optopt != 0 ? std::string("unknown option -") + static_cast<char>(optopt)
                                 : "unknown option " + std::string(argv[optind - 1]);
        break;
    }
    if (!line.error.empty()) break;
  }
  if (line.error.empty() && optind < argc)
    line.error = "unexpected argument " + std::string(argv[optind]);
  if (!line.error.empty()) line.action = CommandLine::Action::wrong;
  return line;
}

}  // namespace kithly::app
