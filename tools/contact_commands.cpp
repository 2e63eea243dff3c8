/*
 * Turns the arguments of a command into a call of one of the functions in commands.h.
 * is_contact_command tells whether a command is handled here and run_contact_command carries it
 * out; both read the arguments through parse, so they agree on what is an option. parse prints
 * nothing: it keeps the first mistake, which run_contact_command looks at before anything else and
 * hands to wrong for the message and the usage. When the arguments are right, the exit code of the
 * command called is passed on unchanged.
 */
#include "contact_commands.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>

#include "commands.h"

namespace kithly::tool {

namespace {

// A single "-" is not an option, so it stays in the positional arguments and can reach import as
// the name of standard input.
bool is_option(const std::string& arg) {
  return arg.starts_with("--");
}

// The arguments of one command: its options, and the rest in order.
struct Arguments {
  // These are the options of all the commands together; whether one fits the command given is for
  // run_contact_command to decide.
  std::vector<std::string> positional;
  bool vcard = false, ics = false, transliterate = false, no_header = false;
  bool ignore_unknown = false, skip_existing = false;
  std::optional<std::string> vcard_version;
  std::optional<std::string> days;
  std::string wrong;  // the first argument that is not understood
};

Arguments parse(const std::vector<std::string>& args) {
  Arguments parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the argument after the option as its value and moves i past it, so that the loop does
    // not read it again: with "--days 30", 30 does not become a positional argument.
    auto value = [&](std::optional<std::string>& into) {
      if (i + 1 < args.size())
        into = args[++i];
      else if (parsed.wrong.empty())
        parsed.wrong = arg + " without its value";
    };
    if (arg == "--vcard")
      parsed.vcard = true;
    else if (arg == "--ics")
      parsed.ics = true;
    else if (arg == "--transliterate")
      parsed.transliterate = true;
    else if (arg == "--ignore-unknown")
      parsed.ignore_unknown = true;
    else if (arg == "--skip-existing")
      parsed.skip_existing = true;
    else if (arg == "--no-header")
      parsed.no_header = true;
    else if (arg == "--vcard-version")
      value(parsed.vcard_version);
    else if (arg == "--days")
      value(parsed.days);
    else if (is_option(arg) && arg != "--") {
      // Only the first mistake is kept, so the message names the leftmost one.
      if (parsed.wrong.empty()) parsed.wrong = "unknown option " + arg;
    } else if (arg != "--")
      parsed.positional.push_back(arg);
  }
  return parsed;
}

int wrong(const std::string& why) {
  std::string usage = contact_commands_usage();
  usage.replace(0, std::string_view("usage: ").size(), "usage: ");
  std::fprintf(stderr, "kithly-tool: %s\n%s", why.c_str(), usage.c_str());
  return 2;
}

// [DIR] ARG: the directory (default this one) and the one argument the command needs.
bool directory_and(const Arguments& a, std::string& directory, std::string& argument) {
  // A single argument is the one the command needs, not the directory: "find Smith" searches for
  // Smith and leaves `directory` as the caller set it. With two, the directory comes first.
  if (a.positional.size() == 1) {
    argument = a.positional[0];
    return true;
  }
  if (a.positional.size() != 2) return false;
  directory = a.positional[0];
  argument = a.positional[1];
  return true;
}

}  // namespace

const char* contact_commands_usage() {
  // Each line starts with at least seven spaces, the width of "usage: ". wrong overwrites the
  // first seven characters with that word, so the indent of the first line must not get shorter.
  return "       kithly-tool import [DIR] FILE [--skip-existing] [--ignore-unknown]\n"
         "                         [--transliterate]\n"
         "                         add the people of a CSV or vCard file (- for standard\n"
         "                         input); --skip-existing leaves out people already in\n"
         "                         the book (same last name, first name and birthday),\n"
         "                         --ignore-unknown the CSV columns that are not fields\n"
         "                         of NAMES\n"
         "       kithly-tool export [DIR] --vcard [--vcard-version 3.0|4.0]\n"
         "                         write the people as vCards (4.0 unless told)\n"
         "       kithly-tool export [DIR] --ics\n"
         "                         write the birthdays as an iCalendar file\n"
         "       kithly-tool query [DIR] TEXT [--no-header]\n"
         "                         e-mail addresses for mutt's query_command\n"
         "       kithly-tool find [DIR] TEXT\n"
         "                         every person with TEXT anywhere\n"
         "       kithly-tool birthdays [DIR] [--days N]\n"
         "                         the birthdays of the next N days (14 unless told)\n";
}

bool is_contact_command(const std::string& command, const std::vector<std::string>& args) {
  if (command == "query" || command == "find" || command == "birthdays" || command == "import")
    return true;
  if (command != "export") return false;
  Arguments a = parse(args);
  // A plain export, with or without a DIR, is not one of these commands. One with a mistake in its
  // options is, so that run_contact_command gets to report it.
  return a.vcard || a.ics || a.vcard_version || !a.wrong.empty();
}

int run_contact_command(const std::string& command, const std::vector<std::string>& args) {
  Arguments a = parse(args);
  if (!a.wrong.empty()) return wrong(a.wrong);
  // `directory` stays empty when no DIR is given, and is passed on like that.
  std::string directory, argument;
  if (command == "import") {
    if (!directory_and(a, directory, argument)) return wrong("import needs one FILE");
    return import_file(directory, argument, {a.transliterate, a.ignore_unknown, a.skip_existing});
  }
  // import has returned by now, so its options are wrong for whatever command is left.
  if (a.transliterate || a.ignore_unknown || a.skip_existing)
    return wrong("--transliterate, --ignore-unknown and --skip-existing are options of import");
  if (command == "export") {
    if (a.positional.size() > 1) return wrong("export takes one DIR");
    if (!a.positional.empty()) directory = a.positional[0];
    // --vcard-version alone is enough to ask for vCards, so it clashes with --ics just as --vcard
    // does.
    if (a.ics && (a.vcard || a.vcard_version)) return wrong("export writes --vcard or --ics");
    if (a.ics) return export_ics(directory);
    std::string version = a.vcard_version.value_or("4.0");
    if (version != "3.0" && version != "4.0") return wrong("--vcard-version is 3.0 or 4.0");
    return export_vcard(
        directory, version == "3.0" ? exchange::VcardVersion::v3_0 : exchange::VcardVersion::v4_0);
  }
  if (command == "query" || command == "find") {
    if (!directory_and(a, directory, argument)) return wrong(command + " needs one TEXT");
    if (command == "find") return find(directory, argument);
    return query(directory, argument, !a.no_header);
  }
  if (a.positional.size() > 1) return wrong("birthdays takes one DIR");
  if (!a.positional.empty()) directory = a.positional[0];
  int days = 14;
  if (a.days) {
    // from_chars stops at the first character that is not part of the number, so the end is
    // checked too: "14x" gives 14 but is refused. An empty value or one too large for an int sets
    // ec.
    auto [end, ec] = std::from_chars(a.days->data(), a.days->data() + a.days->size(), days);
    if (ec != std::errc() || end != a.days->data() + a.days->size() || days < 0 || days > 366)
      return wrong("--days is a number of days from 0 to 366");
  }
  return birthdays(directory, days);
}

}  // namespace kithly::tool
