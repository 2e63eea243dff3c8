#pragma once

#include <string>

#include "exchange/vcard_export.h"

// The commands of kithly-tool, each on the data files in `directory`. Each returns the
// program's exit code: 0 done, 1 the files (or the input) are not as they should be, 2 a
// file cannot be opened or written. Every message starts with "kithly-tool:".
namespace kithly::tool {

int check(const std::string& directory);
int rebuild(const std::string& directory);
int export_csv(const std::string& directory);
// `printed` is a printer stream, or a folder whose KITHLY.PRN is read.
int print_pdf(const std::string& printed, const std::string& pdf_path);
struct ImportOptions {
  bool verbose = false;         // each text replaced to fit code page 437 is listed
  bool ignore_unknown = false;  // CSV: columns that are not fields of NAMES are kept apart
  bool skip_existing = false;   // people already in the book are left out
  bool vcard = false;           // the file must be a vCard file
  bool from_abook = false;      // the file is abook's csv export, which has no header row
  bool all_or_nothing = false;  // a card or row left out and no one is imported
};
// A vCard file (by its content), a contacts export (by its header row, or abook's by
// `from_abook`) or else KITHLY's own CSV, read once; "-" is standard input.
int import_file(const std::string& directory, const std::string& path,
                const ImportOptions& options);
int export_vcard(const std::string& directory, exchange::VcardVersion version);
int export_ics(const std::string& directory);
// mutt's query format; 1 when no address matches.
int query(const std::string& directory, const std::string& text, bool header);
// 1 when no one matches.
int find(const std::string& directory, const std::string& text);
int birthdays(const std::string& directory, int days);
// Two-way sync with the vCard folder `folder`; 1 when a card was left alone or the
// deletion guard stopped it.
int sync(const std::string& directory, const std::string& folder, bool dry_run, bool force);

}  // namespace kithly::tool
