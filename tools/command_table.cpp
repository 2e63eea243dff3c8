#include "command_table.h"

#include <charconv>
#include <cstdio>

#include "commands.h"
#include "say.h"

namespace kithly::tool {
namespace {

using Operands = std::vector<std::string>;

constexpr int kWrongCommandLine = 2;

// Whether `option` is one of `options`, written as a usage line shows them.
bool named_in(std::string_view options, const std::string& option) {
  const std::size_t at = options.find(option);
  const std::size_t end = at + option.size();
  return at != std::string_view::npos &&
         (end == options.size() || options[end] == ' ' || options[end] == ']');
}

int wrong(const char* command, const std::string& why) {
  for (const ToolCommand& known : tool_commands())
    if (known.name == command) {
      say(why);
      std::fputs(usage_line(known).c_str(), stderr);
    }
  return kWrongCommandLine;
}

int run_export(const std::string& folder, const Operands&, const CommandOptions& options) {
  // A --vcard-version without --vcard counts as asking for vCards, here and in the test for CSV
  // below.
  if (options.ics && (options.vcard || options.vcard_version))
    return wrong("export", "export writes --vcard or --ics, not both");
  if (options.ics) return export_ics(folder);
  if (!options.vcard && !options.vcard_version) return export_csv(folder);
  const std::string version = options.vcard_version.value_or("4.0");
  // The version is compared as text, so "4" or "4.00" is refused.
  if (version != "3.0" && version != "4.0") return wrong("export", "--vcard-version is 3.0 or 4.0");
  return export_vcard(
      folder, version == "3.0" ? exchange::VcardVersion::v3_0 : exchange::VcardVersion::v4_0);
}

int run_birthdays(const std::string& folder, const Operands&, const CommandOptions& options) {
  // Stays 14 when --days is not given; from_chars overwrites it only with a number it could read.
  int days = 14;
  if (options.days) {
    const std::string& text = *options.days;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), days);
    // Three kinds of text are refused: no number or one too large for an int (ec), something after
    // the number as in "14x" (end), and a number out of range. from_chars reads "-1" as a number,
    // so the lower bound is needed.
    if (ec != std::errc() || end != text.data() + text.size() || days < 0 || days > 366)
      return wrong("birthdays", "--days is a number of days from 0 to 366");
  }
  return birthdays(folder, days);
}

int run_import(const std::string& folder, const Operands& operands, const CommandOptions& options) {
  if (options.from && *options.from != "abook")
    return wrong("import", "--from takes abook, for abook's csv export");
  return import_file(folder, operands[0],
                     {options.verbose, options.ignore_unknown, options.skip_existing, options.vcard,
                      options.from.has_value(), options.all_or_nothing});
}

}  // namespace

const std::vector<ToolCommand>& tool_commands() {
  static const std::vector<ToolCommand> commands = {
      {"check", "", "", 0, false, "check the data files, reading only",
       "Reads every record, key and memo of NAMES, CATEGORY, SETUP and the card store\n"
       "CARDS and says for each file whether it is consistent, and names the people\n"
       "whose entry in the card store is not whole and those whose category is not in\n"
       "CATEGORY. Nothing of the book is written; on a large file the key entries are\n"
       "sorted through a work file beside it (NAMES.SRT), removed at the end. While\n"
       "KITHLY has the folder open, the records and memos are checked as the last save\n"
       "left them and the key files are not read. Files a rebuild that did not finish\n"
       "left (NAMES.K01.TMP, say) are noted. After a crash the records are judged with\n"
       "the saves NAMES.JNL holds laid over them, as the next start finds them, and what\n"
       "that start will do is noted. The exit status is 0 when all are consistent, 1\n"
       "when one is not, 2 when one cannot be opened.\n",
       [](const std::string& folder, const Operands&, const CommandOptions&) {
         return check(folder);
       }},
      {"rebuild", "", "", 0, false, "write new key files from the data files",
       "Writes the key files of NAMES, CATEGORY and CARDS anew from their data files,\n"
       "leaving out damaged records and those a file cut short has lost.\n"
       "Run as root on another user's folder, the new files are the folder owner's.\n",
       [](const std::string& folder, const Operands&, const CommandOptions&) {
         return rebuild(folder);
       }},
      {"export", "", " [--vcard [--vcard-version 3.0|4.0] | --ics]", 0, false,
       "write the people as CSV, vCards or a birthday calendar",
       "Writes the people to standard output in last-name order: as CSV (RFC 4180,\n"
       "UTF-8) with a header of the field names; with --vcard as vCards (4.0 unless\n"
       "--vcard-version says 3.0); with --ics their birthdays as an iCalendar file of\n"
       "yearly all-day events. A person who came from a contact file gets back the\n"
       "card they came with, in its own version, with what was changed in KITHLY\n"
       "since laid over it.\n",
       run_export},
      {"import", " FILE",
       " [--vcard] [--skip-existing] [--ignore-unknown] [--verbose] [--from abook]"
       " [--all-or-nothing]",
       1, true, "add the people of a CSV or vCard file",
       "Adds the people of a CSV file with a header of field names, or of a vCard file\n"
       "(2.1, 3.0 or 4.0, told by its content). FILE may be - for standard input. With\n"
       "--vcard the file must be a vCard file.\n"
       "Every CSV row that fits comes in. A row that does not (a wrong value, more or\n"
       "fewer values than the header, a stray quote) is left out and named with its line\n"
       "and column, and written as it was, under the file's header row, to\n"
       "NAME.rejected.csv beside NAME.csv (kithly-rejected.csv in the working folder for\n"
       "standard input), to be mended and imported again; the exit status is then 1. A\n"
       "quote never closed or a row over 1 MiB is kept with the rest of the file. A\n"
       "header that is missing or wrong imports nothing.\n"
       "The CSV exports of Google Contacts (either header), Outlook and Thunderbird are\n"
       "told by their header rows, and --from abook reads abook's csv export, which has\n"
       "none: each row comes in as the card it stands for, every column kept, and a row\n"
       "that cannot be read or names no one (no name, company or phone) is left out,\n"
       "named and kept in the rejects file while the others come in.\n"
       "Every vCard that can be read comes in: a value longer than its field is cut at\n"
       "the field's width and goes whole to a labelled memo line, as does what the record\n"
       "has no field for, while the memo has room. A card that cannot be read, and a line\n"
       "outside a card, is left out whole and named with its line, and written as it was\n"
       "to NAME.rejected.vcf beside NAME.vcf (kithly-rejected.vcf in the working folder\n"
       "for standard input), to be mended and imported again; the exit status is then 1.\n"
       "With --all-or-nothing such a card or row imports no one, and no rejects file is\n"
       "made.\n"
       "Text in any script is stored in the letters of the PC character set: what it\n"
       "has stays (é, ü, ñ), the rest is written in Latin letters (Иван as Ivan, 王小明\n"
       "as Wang Xiao Ming), and emoji and signs without letters as ?. --verbose lists\n"
       "each change, card by card or row by row. --skip-existing leaves out people\n"
       "already in the book (same last name, first name and birthday) and repeats of\n"
       "one given earlier in the file; --ignore-unknown keeps the columns of a CSV file\n"
       "with field names that are not fields of NAMES in the card store instead of\n"
       "refusing them. --transliterate, which older versions needed for this, is still\n"
       "taken and does nothing.\n"
       "Creates the data files, and the data folder, when they do not exist.\n",
       run_import, "--transliterate"},
      {"add-email", "", "", 0, true, "add the sender of the mail on standard input",
       "Reads one mail on standard input and adds its sender, named as the From: header\n"
       "names them and with an E-mail: memo line, unless a person of the book has that\n"
       "address (in any case). Says what it did; exits 0 when the sender was added or\n"
       "was there, 1 when the mail gives no usable sender, 2 when the book cannot be\n"
       "opened or written (the last writes of closing it included). For a mail\n"
       "program's key, such as mutt's <pipe-message>. Creates the data files, and the\n"
       "data folder, when they do not exist.\n",
       [](const std::string& folder, const Operands&, const CommandOptions&) {
         return add_email(folder);
       }},
      {"pdf", " OUT.pdf", "", 1, false, "make a PDF of the printed reports",
       "Turns the printed reports in KITHLY.PRN of the data folder (or in the printer\n"
       "file given in place of DIR) into a PDF, one PDF page per printed page, on the\n"
       "paper PAPERSIZE or /etc/papersize names (Letter unless told).\n",
       [](const std::string& folder, const Operands& operands, const CommandOptions&) {
         return print_pdf(folder, operands[0]);
       }},
      {"query", " TEXT", " [--no-header]", 1, false, "e-mail addresses for mutt's query_command",
       "Prints a first line, then one line per e-mail address (address, tab, name, tab,\n"
       "company or category) of every person whose name, company, category or e-mail\n"
       "address contains TEXT, in any case. --no-header leaves the first line out.\n"
       "Exits 1 when nothing matches.\n",
       [](const std::string& folder, const Operands& operands, const CommandOptions& options) {
         return query(folder, operands[0], !options.no_header);
       }},
      {"find", " TEXT", "", 1, false, "every person with TEXT in any field or memo line",
       "Prints every person with TEXT in any field or memo line, one line each: name,\n"
       "phones (the phone fields, then the memo's Mobile:, Phone:, Home phone:, Work\n"
       "phone:, Fax: and Pager: lines) and city, tab-separated. Exits 1 when no one\n"
       "matches.\n",
       [](const std::string& folder, const Operands& operands, const CommandOptions&) {
         return find(folder, operands[0]);
       }},
      {"birthdays", "", " [--days N]", 0, false,
       "the birthdays of the next N days (14 unless told)",
       "Lists the birthdays from today to N days ahead, across the new year, with the age\n"
       "each turns and the days to go.\n",
       run_birthdays},
      {"sync", " VDIR", " [--dry-run] [--force]", 1, true,
       "two-way sync with a vCard folder, as khard and vdirsyncer keep one",
       "Keeps the book and the folder VDIR (made when missing) the same: one card per\n"
       "person in a file of its own, UID.vcf for the cards KITHLY adds, every other\n"
       "file left alone. A person added, changed or deleted on either side since the\n"
       "last sync is added, changed or deleted on the other; the first sync meets people\n"
       "by UID, then by name and e-mail, and doubles no one. A person changed on both\n"
       "sides is merged part by part (name, address, phones, company, category,\n"
       "birthday, memo); a part changed on both keeps the book's value and the folder's\n"
       "goes to a memo line beginning Conflict:. A person deleted on one side and changed\n"
       "on the other is kept. The state of the last sync is kept in SYNC.STA in the data\n"
       "folder; a sync stopped at any moment is finished by the next. --dry-run says what\n"
       "would be done and writes nothing. Deleting more than half of either side asks\n"
       "for --force. A card file that cannot be read is left alone and named, and the\n"
       "exit status is then 1; 2 when a file cannot be written or KITHLY has the folder\n"
       "open.\n"
       "With vdirsyncer keeping VDIR in step with a CardDAV server, run\n"
       "vdirsyncer sync, then this, then vdirsyncer sync again (man kithly-tool shows\n"
       "the configuration).\n",
       [](const std::string& folder, const Operands& operands, const CommandOptions& options) {
         return sync(folder, operands[0], options.dry_run, options.force);
       }},
  };
  return commands;
}

std::string usage_line(const ToolCommand& command) {
  // The operands and options texts bring their own leading space, so an empty one leaves no gap:
  // check gives "usage: kithly-tool [-d DIR] check [DIR]".
  return "usage: kithly-tool [-d DIR] " + std::string(command.name) + " [DIR]" +
         std::string(command.operands) + std::string(command.options) + "\n";
}

bool takes_options(const ToolCommand& command, const CommandOptions& options) {
  for (const std::string& option : options.given)
    if (!named_in(command.options, option) && !named_in(command.options_kept, option)) return false;
  return true;
}

}  // namespace kithly::tool
