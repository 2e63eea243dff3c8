#include <getopt.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "book/folder_refusal.h"
#include "command_table.h"
#include "platform/data_folder.h"
#include "platform/posix_file_system.h"
#include "say.h"

namespace {

using kithly::tool::say;
using kithly::tool::ToolCommand;
using kithly::tool::usage_line;

constexpr int kDone = 0;
constexpr int kCannotOpen = 2;
constexpr int kWrongCommandLine = 2;

const char* const kOptionsHelp =
    "Options:\n"
    "  -d, --dir=DIR   the data folder (default: $KITHLY_DIR, else\n"
    "                  ${XDG_DATA_HOME:-~/.local/share}/kithly); a DIR after the\n"
    "                  command does the same\n"
    "  -h, --help      show this help, or with a COMMAND its help, and exit\n"
    "  -V, --version   show the version and exit\n"
    "\n"
    "Exit status: 0 done; 1 the files or the input (the CSV or vCard file, the mail)\n"
    "are not as they should be, an import left cards out, or nothing matched; 2 a file\n"
    "cannot be opened, read or written, or the command line is wrong.\n";

void print_help() {
  std::string text =
      "usage: kithly-tool [-d DIR] COMMAND [DIR] [FILE]\n"
      "Checks, repairs, exports and imports the data files of KITHLY, and looks people up.\n"
      "\n"
      "Commands:\n";
  for (const ToolCommand& command : kithly::tool::tool_commands()) {
    std::string shown = std::string(command.name) + " [DIR]" + std::string(command.operands) +
                        std::string(command.options);
    // Pads to a column of 20, but leaves at least one space after longer entries: 11 characters
    // grow to 20, while 25 grow to 26 and push their summary right.
    shown.resize(std::max<std::size_t>(shown.size() + 1, 20), ' ');
    text += "  " + shown + std::string(command.summary) + "\n";
  }
  std::fputs((text + "\n" + kOptionsHelp).c_str(), stdout);
}

int wrong(const std::string& message) {
  say(message);
  std::fputs("Try 'kithly-tool --help'.\n", stderr);
  return kWrongCommandLine;
}

const ToolCommand* find_command(const std::string& name) {
  for (const ToolCommand& command : kithly::tool::tool_commands())
    if (command.name == name) return &command;
  return nullptr;
}

// A wrong option: with the usage of the command it was given to, when one was named.
int wrong_for(int argc, char* argv[], const std::string& message) {
  for (int i = 1; i < argc; ++i) {
    if (const ToolCommand* command = find_command(argv[i])) {
      say(message);
      std::fputs(usage_line(*command).c_str(), stderr);
      return kWrongCommandLine;
    }
  }
  return wrong(message);
}

}  // namespace

int main(int argc, char* argv[]) {
  enum CommandOption {
    kVcard = 1000,
    kVcardVersion,
    kIcs,
    kTransliterate,
    kVerbose,
    kNoHeader,
    kDays,
    kIgnoreUnknown,
    kSkipExisting,
    kFrom,
    kAllOrNothing,
    kDryRun,
    kForce
  };
  static const option kOptions[] = {{"dir", required_argument, nullptr, 'd'},
                                    {"help", no_argument, nullptr, 'h'},
                                    {"version", no_argument, nullptr, 'V'},
                                    {"vcard", no_argument, nullptr, kVcard},
                                    {"vcard-version", required_argument, nullptr, kVcardVersion},
                                    {"ics", no_argument, nullptr, kIcs},
                                    {"transliterate", no_argument, nullptr, kTransliterate},
                                    {"verbose", no_argument, nullptr, kVerbose},
                                    {"no-header", no_argument, nullptr, kNoHeader},
                                    {"days", required_argument, nullptr, kDays},
                                    {"ignore-unknown", no_argument, nullptr, kIgnoreUnknown},
                                    {"skip-existing", no_argument, nullptr, kSkipExisting},
                                    {"from", required_argument, nullptr, kFrom},
                                    {"all-or-nothing", no_argument, nullptr, kAllOrNothing},
                                    {"dry-run", no_argument, nullptr, kDryRun},
                                    {"force", no_argument, nullptr, kForce},
                                    {nullptr, 0, nullptr, 0}};
  std::string folder;
  bool help = false;
  bool version = false;
  kithly::tool::CommandOptions options;
  opterr = 0;
  for (int found, index = -1; (found = getopt_long(argc, argv, ":d:hV", kOptions, &index)) != -1;
       index = -1) {
    if (found >= kVcard) options.given.push_back(std::string("--") + kOptions[index].name);
    switch (found) {
      case 'd':
        folder = optarg;
        if (folder.empty()) return wrong("-d needs a folder");
        break;
      case 'h':
        help = true;
        break;
      case 'V':
        version = true;
        break;
      case kVcard:
        options.vcard = true;
        break;
      case kVcardVersion:
        options.vcard_version = optarg;
        break;
      case kIcs:
        options.ics = true;
        break;
      case kTransliterate:
        // Import always writes text in the letters the book holds; old scripts still say so.
        break;
      case kVerbose:
        options.verbose = true;
        break;
      case kNoHeader:
        options.no_header = true;
        break;
      case kDays:
        options.days = optarg;
        break;
      case kIgnoreUnknown:
        options.ignore_unknown = true;
        break;
      case kSkipExisting:
        options.skip_existing = true;
        break;
      case kFrom:
        options.from = optarg;
        break;
      case kAllOrNothing:
        options.all_or_nothing = true;
        break;
      case kDryRun:
        options.dry_run = true;
        break;
      case kForce:
        options.force = true;
        break;
      case ':':
        return wrong_for(argc, argv,
                         std::string(argv[optind - 1]) +
                             (optopt == 'd' ? " needs a folder" : " needs its value"));
      default:
        return wrong_for(argc, argv,
                         optopt != 0 && optopt < kVcard
                             ? std::string("unknown option -") + static_cast<char>(optopt)
                             : "unknown option " + std::string(argv[optind - 1]));
    }
  }
  std::vector<std::string> operands(argv + optind, argv + argc);
  if (version && !help) {
    std::printf("kithly-tool %s\n", KITHLY_VERSION);
    return kDone;
  }
  if (operands.empty()) {
    if (help) {
      print_help();
      return kDone;
    }
    return wrong("no command given");
  }
  const ToolCommand* command = find_command(operands.front());
  if (command == nullptr) return wrong("unknown command " + operands.front());
  operands.erase(operands.begin());
  if (!kithly::tool::takes_options(*command, options)) {
    say(std::string(command->name) + " does not take " + options.given.front());
    std::fputs(usage_line(*command).c_str(), stderr);
    return kWrongCommandLine;
  }
  if (help) {
    std::fputs((usage_line(*command) + std::string(command->help)).c_str(), stdout);
    return kDone;
  }
  if (operands.size() == command->operand_count + 1) {
    if (!folder.empty())
      return wrong("the data folder is given twice, with -d and after " +
                   std::string(command->name));
    folder = operands.front();
    operands.erase(operands.begin());
  }
  if (operands.size() != command->operand_count) {
    say("wrong arguments for " + std::string(command->name));
    std::fputs(usage_line(*command).c_str(), stderr);
    return kWrongCommandLine;
  }
  std::string error;
  if (folder.empty()) folder = kithly::platform::default_data_folder(error);
  if (folder.empty()) return wrong(error);
  if (command->makes_folder && !kithly::platform::make_data_folder(folder, error)) {
    say(error);
    return kCannotOpen;
  }
  kithly::platform::PosixFileSystem files;
  if (const auto refusal = kithly::book::folder_refusal(files, folder); !refusal.reason.empty()) {
    say(refusal.reason);
    return kCannotOpen;
  }
  return command->run(folder, operands, options);
}
